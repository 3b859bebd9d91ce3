#pragma once
// Anti-aliasing of the world's edges without multisampling, for software GL drivers where
// multisampling costs too much frame time: the world is drawn into a texture, then copied into
// the window's framebuffer, and a pass finds the steep steps of brightness and blends those
// pixels along their edge (fast approximate anti-aliasing). Pixels under opaque UI panels are
// skipped by the depth test.
#include <string>

#include <GLES3/gl3.h>

namespace gl {

class EdgeSmoothing {
 public:
  bool Init(std::string* error);
  void Destroy();
  // Binds the world's texture framebuffer at the frame's size (made or remade as needed).
  void Begin(int width, int height);
  // Copies the world into the window's framebuffer, binds it and clears its depth; the caller
  // then puts the panels' rectangles at the near plane (UiDraw::DrawOccluders) ...
  void BindWindow();
  // ... and this smooths the edges of every other pixel.
  void Draw();

 private:
  GLuint program_ = 0, vao_ = 0, fbo_ = 0, color_ = 0, depth_ = 0;
  GLint texel_ = -1;
  int width_ = 0, height_ = 0;
};

}  // namespace gl
