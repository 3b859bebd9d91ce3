/*
 * Owns the GL programs, buffers and atlas textures of the UI and draws a batch with them.
 * InitPrograms comes first, because InitTextures sets a uniform in each finished program; Draw
 * needs both. Sprite cells and font rows can be replaced later without making the textures again.
 * Draw streams the vertices into one buffer and issues one call per run, using a shared index
 * buffer that grows on demand. Building a MipChain touches no GL state, while the rest needs a
 * current context.
 */
#include "platform/gl/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/gl/Font.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/SpriteAtlas.h"

namespace gl {
namespace {

// Uploads an image with its mipmap chain.
GLuint MakeTexture(GLint internalFormat, GLenum format, const MipChain& chain) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed. The default alignment of 4 would misread a one-channel image whose
  // width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An empty level passes null, which allocates its storage without sending pixels.
  for (std::size_t l = 0; l < chain.levels.size(); ++l)
    glTexImage2D(GL_TEXTURE_2D, GLint(l), internalFormat, chain.sizes[l].first, chain.sizes[l].second, 0, format,
                 GL_UNSIGNED_BYTE, chain.levels[l].empty() ? nullptr : chain.levels[l].data());
  // A single level means the driver makes the rest; without them the mipmapped filter below would
  // find the texture incomplete.
  if (chain.levels.size() == 1) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

// Copies w * h * channels bytes, so the caller's buffer may go afterwards. The single level is
// what makes MakeTexture ask the driver for the others.
MipChain MipChain::ImageOnly(const uint8_t* pixels, int w, int h, int channels) {
  MipChain chain;
  chain.channels = channels;
  chain.levels.emplace_back(pixels, pixels + std::size_t(w) * h * channels);
  chain.sizes.emplace_back(w, h);
  return chain;
}

// Halves each side, rounding down but not below 1, until both are 1: 5 by 3 gives 2 by 1, then 1
// by 1. These are the level sizes GL expects.
MipChain MipChain::Of(const uint8_t* pixels, int w, int h, int channels) {
  MipChain chain;
  chain.channels = channels;
  chain.levels.emplace_back(pixels, pixels + std::size_t(w) * h * channels);
  chain.sizes.emplace_back(w, h);
  int lw = w, lh = h;
  while (lw > 1 || lh > 1) {
    const int nw = std::max(1, lw / 2), nh = std::max(1, lh / 2);
    // A reference into the vector that push_back below may reallocate, so it must not be used
    // after that call.
    const std::vector<uint8_t>& level = chain.levels.back();
    std::vector<uint8_t> next(std::size_t(nw) * nh * channels, 0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < channels; ++c) {
          // The clamp repeats the only column or row once a side has reached 1. With an odd side
          // the last one is left out: width 5 reads columns 0 to 3.
          const int x0 = std::min(2 * x, lw - 1), x1 = std::min(2 * x + 1, lw - 1);
          const int y0 = std::min(2 * y, lh - 1), y1 = std::min(2 * y + 1, lh - 1);
          const auto at = [&](int xx, int yy) { return int(level[(std::size_t(yy) * lw + xx) * channels + c]); };
          // Adding 2 rounds to nearest: 1, 1, 1, 0 gives 5 / 4 = 1, where plain division would
          // give 0. Four times 255 still gives 255.
          next[(std::size_t(y) * nw + x) * channels + c] =
              uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
    chain.levels.push_back(std::move(next));
    chain.sizes.emplace_back(nw, nh);
    lw = nw;
    lh = nh;
  }
  return chain;
}

// Skips programs that already have an id, so InitPrograms can call it whether or not the caller
// did so earlier.
void UiDraw::StartPrograms() {
  for (int i = 0; i < kUiPrograms; ++i) {
    Program& p = programs_[i];
    if (!p.id) p.id = StartProgram(kUiVertexShader, UiFragmentSource(static_cast<UiProgram>(i)).c_str());
  }
}

// Starts every program before finishing the first, so a driver that compiles in parallel can
// overlap the work. Returns false at the first failure, before any buffer is made.
bool UiDraw::InitPrograms(std::string* error) {
  const char* names[kUiPrograms] = {"ui shapes", "ui sprites", "ui text", "ui outlined text", "ui radial shapes",
                                    "ui radial sprites"};
  StartPrograms();
  for (int i = 0; i < kUiPrograms; ++i) {
    Program& p = programs_[i];
    p.id = FinishProgram(p.id, names[i], error);
    if (!p.id) {
      for (int j = i + 1; j < kUiPrograms; ++j) {  // the rest, started, are let go of
        glDeleteProgram(FinishProgram(programs_[j].id, names[j], nullptr));
        programs_[j].id = 0;
      }
      return false;
    }
    p.viewport = glGetUniformLocation(p.id, "u_viewport");
    glUseProgram(p.id);
    // Sampler units are stored in the program, so setting them once is enough. They must match the
    // units Draw binds: 0 for sprites, 1 for the font. A program without one of the samplers gets
    // location -1, which GL ignores.
    glUniform1i(glGetUniformLocation(p.id, "u_sprites"), 0);
    glUniform1i(glGetUniformLocation(p.id, "u_font"), 1);
  }
  glUseProgram(0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The vertex array records each attribute's layout together with the buffer bound at that
  // moment, so vbo_ must be bound before the pointers are set.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(UiVertex);
  const auto at = [](std::size_t o) { return reinterpret_cast<const void*>(o); };
  glEnableVertexAttribArray(ui_attr::kPos);
  glVertexAttribPointer(ui_attr::kPos, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(ui_attr::kLocal);
  glVertexAttribPointer(ui_attr::kLocal, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, lx)));
  glEnableVertexAttribArray(ui_attr::kHalf);
  glVertexAttribPointer(ui_attr::kHalf, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, hx)));
  glEnableVertexAttribArray(ui_attr::kUv);
  glVertexAttribPointer(ui_attr::kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(ui_attr::kColor);
  // GL_TRUE maps bytes 0..255 to 0..1 for the shader.
  glVertexAttribPointer(ui_attr::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(ui_attr::kOutline);
  glVertexAttribPointer(ui_attr::kOutline, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, outline)));
  glEnableVertexAttribArray(ui_attr::kParams);
  // Reads four floats from `radius` on, so radius, outlineWidth, shadow and softness must stay
  // adjacent and in order in UiVertex. The same holds for the four from `fill`.
  glVertexAttribPointer(ui_attr::kParams, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, radius)));
  glEnableVertexAttribArray(ui_attr::kExtra);
  glVertexAttribPointer(ui_attr::kExtra, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, fill)));
  // The index buffer binding belongs to the vertex array, so it is made while vao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBindVertexArray(0);
  EnsureIndices(1024);
  return true;
}

void UiDraw::InitTextures(int spriteWidth, int spriteHeight, int cell, const MipChain& font) {
  // Each cell's own chain ends at one pixel: the atlas stops at that level too. Its levels come
  // without pixels: the driver clears them, and megabytes of zeros need not cross to it.
  MipChain empty;
  int levels = 0;
  // Counts the levels of one cell: 64, 32, 16, 8, 4, 2, 1 makes seven.
  for (int c = cell; c >= 1; c /= 2) {
    const int w = std::max(1, spriteWidth >> levels), h = std::max(1, spriteHeight >> levels);
    empty.levels.emplace_back();
    empty.sizes.emplace_back(w, h);
    ++levels;
  }
  InitTextures(empty, font);
  // Bound again because the font texture was the last one made.
  glBindTexture(GL_TEXTURE_2D, spriteTex_);
  // Tells GL that the chain ends early; without this the missing smaller levels would make the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

// The origin halves with each level: 192 becomes 96, then 48, and 3 at level 6. It must divide
// evenly down to the cell's last level to land in the right place, and the chain may not be longer
// than the atlas's.
void UiDraw::UploadSpriteCell(int x, int y, const MipChain& cell) {
  glBindTexture(GL_TEXTURE_2D, spriteTex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t l = 0; l < cell.levels.size(); ++l)
    glTexSubImage2D(GL_TEXTURE_2D, GLint(l), x >> l, y >> l, cell.sizes[l].first, cell.sizes[l].second, GL_RGBA,
                    GL_UNSIGNED_BYTE, cell.levels[l].data());
}

// `image` points at the first row of the whole atlas, not at the changed rows. An empty range, or
// a call before the font texture exists, does nothing.
void UiDraw::UploadFontRows(const uint8_t* image, int width, int top, int end) {
  if (!fontTex_ || end <= top) return;
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, end - top, GL_RED, GL_UNSIGNED_BYTE,
                  image + std::size_t(top) * width);
  glGenerateMipmap(GL_TEXTURE_2D);
}

void UiDraw::InitTextures(const MipChain& sprites, const MipChain& font) {
  spriteTex_ = MakeTexture(GL_RGBA8, GL_RGBA, sprites);
  fontTex_ = MakeTexture(GL_R8, GL_RED, font);
  // A font without levels counts as 1 by 1, which avoids reading a missing size.
  const auto [fontW, fontH] = font.sizes.empty() ? std::pair<int, int>(1, 1) : font.sizes[0];
  for (const Program& p : programs_) {
    glUseProgram(p.id);
    glUniform2f(glGetUniformLocation(p.id, "u_fontTexel"), 1.0f / float(fontW), 1.0f / float(fontH));
  }
  glUseProgram(0);
}

// The capacities must return to 0 with the ids. Otherwise a later InitPrograms would find enough
// indices on record and leave its new index buffer empty.
void UiDraw::Destroy() {
  for (Program& p : programs_) {
    if (p.id) glDeleteProgram(p.id);
    p = Program{};
  }
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (spriteTex_) glDeleteTextures(1, &spriteTex_);
  if (fontTex_) glDeleteTextures(1, &fontTex_);
  vao_ = vbo_ = ibo_ = spriteTex_ = fontTex_ = 0;
  vertexCapacity_ = indexQuads_ = 0;
}

// The pattern depends only on a quad's number, so it is rebuilt only when a batch outgrows it, at
// least doubling each time.
void UiDraw::EnsureIndices(std::size_t quads) {
  if (quads <= indexQuads_) return;
  indexQuads_ = std::max(quads, indexQuads_ * 2);
  std::vector<uint32_t> idx(indexQuads_ * 6);
  for (std::size_t q = 0; q < indexQuads_; ++q) {
    const uint32_t b = uint32_t(q * 4);
    // Two triangles sharing a diagonal: quad 1 gives 4, 5, 6 and 4, 6, 7.
    const uint32_t six[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(six, six + 6, idx.begin() + std::ptrdiff_t(q * 6));
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void UiDraw::DrawOccluders(const std::vector<UiRectPx>& rects, int width, int height) {
  if (rects.empty()) return;
  // The near plane's depth cleared into the pixels each rectangle covers (the edge-smoothing
  // copy's; the world's own occluders are drawn by the mesh pass).
  glEnable(GL_SCISSOR_TEST);
  // glClear obeys the depth mask, so with writes off the clears below would do nothing.
  glDepthMask(GL_TRUE);
  glClearDepthf(0.0f);
  for (const UiRectPx& r : rects) {
    const glm::ivec2 first = r.FirstPixel(), end = r.EndPixel();
    // Keeps the part on the picture: columns -5 to 20 become 0 to 20. A rectangle wholly outside
    // collapses and is skipped.
    const int x0 = std::clamp(first.x, 0, width), y0 = std::clamp(first.y, 0, height);
    const int x1 = std::clamp(end.x, 0, width), y1 = std::clamp(end.y, 0, height);
    if (x1 <= x0 || y1 <= y0) continue;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // Restores the far plane as the clear value, or the next ordinary depth clear would hide
  // everything behind the near plane.
  glClearDepthf(1.0f);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

void UiDraw::Draw(const UiBatch& batch, int width, int height) {
  const std::size_t quads = batch.quadCount();
  if (!quads) return;
  EnsureIndices(quads);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = batch.vertices().size() * sizeof(UiVertex);
  // Storage only grows, to twice the need and at least 64 KiB. At 72 bytes a vertex, 100 quads
  // take 28800 bytes and get 65536.
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = std::max(bytes * 2, std::size_t(64 * 1024));
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), batch.vertices().data());

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the shader writes premultiplied colour
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, spriteTex_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  glBindVertexArray(vao_);
  // Uniforms belong to their program, so each needs the picture size.
  for (Program& p : programs_) {
    glUseProgram(p.id);
    glUniform2f(p.viewport, float(width), float(height));
  }
  int current = -1;
  for (const UiRun& run : batch.runs()) {
    const int program = static_cast<int>(run.program);
    if (program != current) {
      glUseProgram(programs_[program].id);
      current = program;
    }
    // The offset is in bytes: a run starting at quad 10 skips 60 indices, or 240 bytes.
    glDrawElements(GL_TRIANGLES, GLsizei(run.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstQuad * 6 * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  // Texture calls act on the active unit, so leaving unit 1 selected would let a later upload
  // displace the font binding. Depth writes come back on below, but the depth test stays off.
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace gl
