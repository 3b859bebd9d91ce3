#pragma once
// Uploads the frame's UI quads and draws them in one call over the 3D picture, with the sprite
// and font atlases bound.
#include <string>

#include <GLES3/gl3.h>

#include "platform/gl/UiBatch.h"

namespace gl {

class Font;
class SpriteAtlas;

class UiDraw {
 public:
  bool Init(const Font& font, const SpriteAtlas& sprites, std::string* error);
  void Destroy();
  void Draw(const UiBatch& batch, int width, int height);

 private:
  void EnsureIndices(std::size_t quads);

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, spriteTex_ = 0, fontTex_ = 0;
  GLint uViewport_ = -1, uFontTexel_ = -1;
  std::size_t vertexCapacity_ = 0, indexQuads_ = 0;
  float fontTexel_[2] = {0, 0};
};

}  // namespace gl
