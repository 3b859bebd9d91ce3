#pragma once
// Every active MeshRenderer of the scene, drawn instanced: one call per primitive for the opaque
// ones, then the see-through ones back to front.
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/gl/Atmosphere.h"

namespace engine {
class Scene;
}

namespace gl {

class MeshPass {
 public:
  static constexpr int kPrimitives = 6;

  bool Init(std::string* error);
  void Destroy();
  // Returns the number of meshes drawn.
  std::size_t Draw(engine::Scene& scene, const glm::mat4& viewProj, glm::vec3 cameraPos, float farClip,
                   const Atmosphere& atmosphere);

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
  void Upload(const std::vector<Instance>& all);
  void DrawRun(int shape, std::size_t first, std::size_t count);

  GLuint program_ = 0;
  GLint uViewProj_ = -1, uCameraPos_ = -1, uSunDir_ = -1, uSunColor_ = -1, uSkyAmbient_ = -1,
        uGroundAmbient_ = -1, uFogColor_ = -1, uFog_ = -1;
  GpuMesh meshes_[kPrimitives];
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::vector<Instance> byShape_[kPrimitives];
  struct Clear {
    float depth;
    int shape;
    Instance instance;
  };
  std::vector<Clear> seeThrough_;
  std::vector<Instance> upload_;
};

}  // namespace gl
