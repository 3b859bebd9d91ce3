// A second reference for the window benchmarks: the bare window plus what any program drawing
// the game's first frame must pay the GL driver, the game's own shader programs of that frame
// (the meshes, the four UI programs, the sky) built and drawn once a frame over the whole window
// in the blend and depth states the game draws them in, with two tiny textures bound. No game,
// no scene, no atlas. On a software driver (llvmpipe) this is where the driver builds machine
// code: the distance between this and the bare window is the driver's floor, not the game.
//   floor_window [SECONDS]   presents frames for SECONDS (default 0: quit after the first)
// LIFTER_FIRST_FRAME=FILE writes the Unix time in milliseconds of the first presented frame,
// as the game and the bare window do.
#include <GLES3/gl3.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "PresentFrames.h"
#include "platform/gl/Shaders.h"
#include "platform/window/DesktopWindow.h"

namespace {

struct FloorProgram {
  GLuint id;
  bool blend;  // UI: premultiplied alpha over the picture
  bool depth;  // meshes and the sky: depth tested
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
  DesktopWindow window;
  std::string error;
  if (!window.Open(540, 960, "floor window", &error)) {
    std::cerr << "floor_window: " << error << "\n";
    return 3;
  }
  struct Source {
    std::string vertex, fragment;
    bool blend, depth;
  };
  std::vector<Source> sources = {{gl::kMeshVertexShader, gl::kMeshFragmentShader, false, true},
                                 {gl::kSkyVertexShader, gl::kSkyFragmentShader, false, true}};
  for (gl::UiProgram p : {gl::UiProgram::Shape, gl::UiProgram::Sprite, gl::UiProgram::Text, gl::UiProgram::OutlinedText})
    sources.push_back({gl::kUiVertexShader, gl::UiFragmentSource(p), true, false});
  std::vector<FloorProgram> programs;
  for (const Source& s : sources) {
    const GLuint id = gl::BuildProgram(s.vertex.c_str(), s.fragment.c_str(), "floor", &error);
    if (!id) {
      std::cerr << "floor_window: " << error << "\n";
      return 3;
    }
    glUseProgram(id);
    if (const GLint at = glGetUniformLocation(id, "u_sprites"); at >= 0) glUniform1i(at, 0);
    if (const GLint at = glGetUniformLocation(id, "u_font"); at >= 0) glUniform1i(at, 1);
    programs.push_back({id, s.blend, s.depth});
  }
  GLuint vao = 0, textures[2] = {0, 0};
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenTextures(2, textures);
  const unsigned char pixels[4 * 4 * 4] = {};
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures[1]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 4, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);

  PresentFrames(window, seconds, [&programs] {
    for (const FloorProgram& p : programs) {
      if (p.blend)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
      if (p.depth)
        glEnable(GL_DEPTH_TEST);
      else
        glDisable(GL_DEPTH_TEST);
      glUseProgram(p.id);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);  // no attributes bound: whatever the shader makes of it
    }
  });
  return 0;
}
