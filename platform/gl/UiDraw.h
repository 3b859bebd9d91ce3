#pragma once
// Uploads the frame's UI quads and draws them in one call over the 3D picture, with the sprite
// and font atlases bound.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/gl/Shaders.h"
#include "platform/gl/UiBatch.h"

namespace gl {

// An image with its mipmap chain, each level a 2x2 box filter of the one above. Made on the CPU,
// and on any thread: glGenerateMipmap is slow on software rasterisers and costs start-up time.
struct MipChain {
  int channels = 0;
  std::vector<std::vector<uint8_t>> levels;  // the image first; an empty level is uploaded cleared
  std::vector<std::pair<int, int>> sizes;    // width, height of each level
  static MipChain Of(const uint8_t* pixels, int width, int height, int channels);
  // The image alone: the driver makes the levels when it is uploaded (glGenerateMipmap). In a
  // browser that runs in its GPU process, beside the page's one thread, not on it.
  static MipChain ImageOnly(const uint8_t* pixels, int width, int height, int channels);
};

class UiDraw {
 public:
  // The programs handed to the driver to compile (optional; InitPrograms does it otherwise), ...
  void StartPrograms();
  // ... the programs and buffers (they need no image), ...
  bool InitPrograms(std::string* error);
  // ... then the two atlases, uploaded with their chains.
  void InitTextures(const MipChain& sprites, const MipChain& font);
  // Or the sprites cell by cell, as they are painted: an empty (transparent) atlas first, with
  // the levels down to one pixel a cell, then each cell with its own chain.
  void InitTextures(int spriteWidth, int spriteHeight, int cell, const MipChain& font);
  void UploadSpriteCell(int x, int y, const MipChain& cell);
  // Font atlas rows [top, end) of an image `width` texels wide, then its levels made again by the
  // driver (for glyphs rasterised after the upload).
  void UploadFontRows(const uint8_t* image, int width, int top, int end);
  void Destroy();
  void Draw(const UiBatch& batch, int width, int height);
  // Depth at the near plane under opaque panels, cleared into each rectangle of the current
  // framebuffer before the edge-smoothing copy is drawn (leaves the depth test on, LEQUAL).
  void DrawOccluders(const std::vector<UiRectPx>& rects, int width, int height);

 private:
  void EnsureIndices(std::size_t quads);

  struct Program {
    GLuint id = 0;
    GLint viewport = -1;
  };
  Program programs_[kUiPrograms];
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, spriteTex_ = 0, fontTex_ = 0;
  std::size_t vertexCapacity_ = 0, indexQuads_ = 0;
};

}  // namespace gl
