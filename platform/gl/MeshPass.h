#pragma once
// Every active MeshRenderer of the scene, drawn instanced: the opaque ones front to back, one
// call per primitive, detail level and handedness, after dropping what lies outside the view;
// then the see-through ones back to front. Things that cover few pixels get the coarse mesh;
// back faces are culled (mirrored instances wind the other way).
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/gl/Atmosphere.h"

namespace engine {
class Scene;
}

namespace gl {

struct UiRectPx;

class MeshPass {
 public:
  static constexpr int kPrimitives = 6;

  // Hands the program to the driver to compile (optional; Init does it otherwise) ...
  void StartProgram();
  // ... and takes it, with the buffers.
  bool Init(std::string* error);
  // One invisible instance drawn opaque and see-through (see Renderer::WarmUp).
  void WarmUp();
  void Destroy();
  // Returns the number of meshes drawn. `pixelsPerUnit`: screen pixels covered by one world unit
  // at distance 1 (picks the detail level). `occluders` (framebuffer pixels, origin bottom-left,
  // of a fbW x fbH framebuffer): where opaque UI will cover the world; they go first, at the near
  // plane, so nothing behind them is shaded (nor the sky after the pass).
  std::size_t Draw(engine::Scene& scene, const glm::mat4& viewProj, glm::vec3 cameraPos, float farClip,
                   float pixelsPerUnit, const Atmosphere& atmosphere, const std::vector<UiRectPx>& occluders,
                   int fbW, int fbH);

 private:
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float params[2];
  };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  static constexpr int kBuckets = kPrimitives * 4;  // shape x coarse x mirrored
  static int Bucket(int shape, bool coarse, bool mirrored) { return (shape * 2 + (coarse ? 1 : 0)) * 2 + (mirrored ? 1 : 0); }
  void Upload(const std::vector<Instance>& all);
  void DrawRun(int bucket, std::size_t first, std::size_t count);

  GLuint program_ = 0;
  GLint uViewProj_ = -1, uCameraPos_ = -1, uSunDir_ = -1, uSunColor_ = -1, uSkyAmbient_ = -1,
        uGroundAmbient_ = -1, uFogColor_ = -1, uFog_ = -1;
  GpuMesh meshes_[kPrimitives * 2];  // fine, coarse
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  struct Queued {
    float depth;
    int bucket;
    Instance instance;
  };
  std::vector<Queued> byBucket_[kBuckets];
  std::vector<Queued> seeThrough_;
  std::vector<Instance> upload_;
};

}  // namespace gl
