#include "platform/gl/UiDraw.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/gl/Font.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/SpriteAtlas.h"

namespace gl {
namespace {

GLuint MakeTexture(GLint internalFormat, GLenum format, int w, int h, const void* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

bool UiDraw::Init(const Font& font, const SpriteAtlas& sprites, std::string* error) {
  program_ = BuildProgram(kUiVertexShader, kUiFragmentShader, "ui", error);
  if (!program_) return false;
  uViewport_ = glGetUniformLocation(program_, "u_viewport");
  uFontTexel_ = glGetUniformLocation(program_, "u_fontTexel");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "u_sprites"), 0);
  glUniform1i(glGetUniformLocation(program_, "u_font"), 1);
  glUseProgram(0);

  spriteTex_ = MakeTexture(GL_RGBA8, GL_RGBA, sprites.width(), sprites.height(), sprites.pixels().data());
  fontTex_ = MakeTexture(GL_R8, GL_RED, font.atlasWidth(), font.atlasHeight(), font.atlas().data());
  fontTexel_[0] = 1.0f / float(font.atlasWidth());
  fontTexel_[1] = 1.0f / float(font.atlasHeight());

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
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
  glVertexAttribPointer(ui_attr::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(ui_attr::kOutline);
  glVertexAttribPointer(ui_attr::kOutline, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, outline)));
  glEnableVertexAttribArray(ui_attr::kParams);
  glVertexAttribPointer(ui_attr::kParams, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, radius)));
  glEnableVertexAttribArray(ui_attr::kExtra);
  glVertexAttribPointer(ui_attr::kExtra, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, fill)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBindVertexArray(0);
  EnsureIndices(1024);
  return true;
}

void UiDraw::Destroy() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (spriteTex_) glDeleteTextures(1, &spriteTex_);
  if (fontTex_) glDeleteTextures(1, &fontTex_);
  program_ = vao_ = vbo_ = ibo_ = spriteTex_ = fontTex_ = 0;
  vertexCapacity_ = indexQuads_ = 0;
}

void UiDraw::EnsureIndices(std::size_t quads) {
  if (quads <= indexQuads_) return;
  indexQuads_ = std::max(quads, indexQuads_ * 2);
  std::vector<uint32_t> idx(indexQuads_ * 6);
  for (std::size_t q = 0; q < indexQuads_; ++q) {
    const uint32_t b = uint32_t(q * 4);
    const uint32_t six[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(six, six + 6, idx.begin() + std::ptrdiff_t(q * 6));
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void UiDraw::Draw(const UiBatch& batch, int width, int height) {
  const std::size_t quads = batch.quadCount();
  if (!quads) return;
  EnsureIndices(quads);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = batch.vertices().size() * sizeof(UiVertex);
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = std::max(bytes * 2, std::size_t(64 * 1024));
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), batch.vertices().data());

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the shader writes premultiplied colour
  glUseProgram(program_);
  glUniform2f(uViewport_, float(width), float(height));
  glUniform2f(uFontTexel_, fontTexel_[0], fontTexel_[1]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, spriteTex_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace gl
