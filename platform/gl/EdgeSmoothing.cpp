#include "platform/gl/EdgeSmoothing.h"

#include "platform/gl/Shaders.h"

namespace gl {
namespace {

// One triangle over the whole screen, halfway in depth: behind the panels' near-plane depth.
const char* const kVertexShader = R"(#version 300 es
precision highp float;
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Drawn over a plain copy of the world: a pixel whose neighbourhood is nearly even in
// brightness is left as it is (discarded after five plain reads, which lets a software
// rasteriser skip the rest of a block of such pixels). On an edge, the brightness of the four
// diagonal neighbours gives its direction; two and four filtered reads along it give a narrow
// and a wide blend, and the wide one is kept unless it leaves the neighbourhood's range (it
// crossed another edge).
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_world;
uniform vec2 u_texel;
in vec2 v_uv;
out vec4 o_color;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 top = textureSize(u_world, 0) - 1;
  float lM = dot(texelFetch(u_world, p, 0).rgb, kLuma);
  float lNW = dot(texelFetch(u_world, clamp(p + ivec2(-1, -1), ivec2(0), top), 0).rgb, kLuma);
  float lNE = dot(texelFetch(u_world, clamp(p + ivec2(1, -1), ivec2(0), top), 0).rgb, kLuma);
  float lSW = dot(texelFetch(u_world, clamp(p + ivec2(-1, 1), ivec2(0), top), 0).rgb, kLuma);
  float lSE = dot(texelFetch(u_world, clamp(p + ivec2(1, 1), ivec2(0), top), 0).rgb, kLuma);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.05, lMax * 0.125)) discard;
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
  vec3 a = 0.5 * (texture(u_world, v_uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                  texture(u_world, v_uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(u_world, v_uv - dir * 0.5).rgb + texture(u_world, v_uv + dir * 0.5).rgb);
  float lB = dot(b, kLuma);
  o_color = vec4(mix(b, a, float(lB < lMin || lB > lMax)), 1.0);
}
)";

}  // namespace

bool EdgeSmoothing::Init(std::string* error) {
  if (program_) return true;
  program_ = BuildProgram(kVertexShader, kFragmentShader, "edge smoothing", error);
  if (!program_) return false;
  texel_ = glGetUniformLocation(program_, "u_texel");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "u_world"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  return true;
}

void EdgeSmoothing::Destroy() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  program_ = vao_ = fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

void EdgeSmoothing::Begin(int width, int height) {
  if (width != width_ || height != height_) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void EdgeSmoothing::BindWindow() {
  // The plain copy first (a blit writes every pixel, panels or not).
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void EdgeSmoothing::Draw() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glUniform2f(texel_, 1.0f / float(width_), 1.0f / float(height_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
}

}  // namespace gl
