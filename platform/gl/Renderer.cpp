#include "platform/gl/Renderer.h"

#include <GLES3/gl3.h>

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <thread>
#endif

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/gl/Atmosphere.h"
#include "platform/gl/EdgeSmoothing.h"
#include "platform/gl/Font.h"
#include "platform/gl/MeshPass.h"
#include "platform/gl/PngWriter.h"
#include "platform/gl/SkyPass.h"
#include "platform/gl/SpriteAtlas.h"
#include "platform/gl/UiBatch.h"
#include "platform/gl/UiDraw.h"
#include "platform/gl/UiPass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gl {

struct Renderer::Parts {
  Font font;
  SpriteAtlas sprites;
  MipChain spriteMips, fontMips;  // the atlases as uploaded, until they are
  // What the preparation found: empty when the font loaded.
  std::string prepareError;
  bool prepared = false;
#ifdef __EMSCRIPTEN__
  // The page has no threads: the sprites are painted after the first frame, a few cells a
  // frame, so the first frame (the layout, the text, the shapes) is not held back by them; the
  // icons fill in over the next frames.
  bool paintingCells = false;
  bool drewFirstFrame = false;
  static constexpr double kPaintMsPerFrame = 6;
#else
  std::thread preparing;
#endif

  void Prepare() {
    const std::string fontPath = engine::Resources::PathOf("fonts/Comfortaa-Bold.ttf");
    std::string why;
#ifdef __EMSCRIPTEN__
    // One thread: the glyphs are rasterised as they are first drawn and the sprites painted after
    // the first frame (from the font's atlas, kept until then), and the font's levels are made by
    // the browser's GPU process.
    const bool loaded = font.LoadFile(fontPath, &why, Font::Rasterise::WhenDrawn);
    if (loaded) {
      sprites.Layout();
      fontMips = MipChain::ImageOnly(font.atlas().data(), font.atlasWidth(), font.atlasHeight(), 1);
    }
#else
    const bool loaded = font.LoadFile(fontPath, &why);
    if (loaded) {
      sprites.Build(&font);
      spriteMips = MipChain::Of(sprites.pixels().data(), sprites.width(), sprites.height(), 4);
      sprites.ReleasePixels();  // the chain holds the image now
      fontMips = MipChain::Of(font.atlas().data(), font.atlasWidth(), font.atlasHeight(), 1);
      font.ReleaseAtlas();
    }
#endif
    if (!loaded) prepareError = "cannot load the UI font: " + why;
    prepared = true;
  }

#ifdef __EMSCRIPTEN__
  // Rasterises the glyphs still waiting, then paints and uploads cells, for about
  // kPaintMsPerFrame.
  void PaintSomeCells() {
    const double start = emscripten_get_now();
    std::vector<uint8_t> cell;
    int x = 0, y = 0;
    while (emscripten_get_now() - start < kPaintMsPerFrame) {
      if (font.InkNext()) continue;
      if (!sprites.PaintNext(&font, &cell, &x, &y)) {
        paintingCells = false;
        break;
      }
      uiDraw.UploadSpriteCell(x, y, MipChain::Of(cell.data(), SpriteAtlas::kCell, SpriteAtlas::kCell, 4));
    }
    UploadInkedGlyphs();
    if (!paintingCells && font.AllInked()) font.ReleaseAtlas();
  }
#endif
  // Glyphs rasterised since the font atlas was uploaded go up before they are drawn.
  void UploadInkedGlyphs() {
    int top = 0, end = 0;
    if (font.TakeChangedRows(&top, &end)) uiDraw.UploadFontRows(font.atlas().data(), font.atlasWidth(), top, end);
  }
  void AwaitPrepared() {
#ifndef __EMSCRIPTEN__
    if (preparing.joinable()) preparing.join();
#endif
    if (!prepared) Prepare();
  }
  // The world drawn multisampled into a framebuffer of our own and resolved into the window's,
  // where the window's own samples do not antialias (software GL); the UI, which smooths its own
  // edges, is drawn single-sampled over the result.
  struct WorldTarget {
    int samples = 0;  // 0: the world goes straight into the window's framebuffer
    bool refused = false;  // the driver would not make it: for Render to log
    int width = 0, height = 0;
    GLuint fbo = 0, color = 0, depth = 0;

    void Destroy() {
      if (fbo) glDeleteFramebuffers(1, &fbo);
      if (color) glDeleteRenderbuffers(1, &color);
      if (depth) glDeleteRenderbuffers(1, &depth);
      fbo = color = depth = 0;
      width = height = 0;
    }
    // Binds the target at the frame's size (made or remade as needed); false: draw straight.
    bool Begin(int w, int h) {
      if (samples <= 0) return false;
      if (w != width || h != height) {
        Destroy();
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
          glBindFramebuffer(GL_FRAMEBUFFER, 0);
          Destroy();
          samples = 0;
          refused = true;
          return false;
        }
        width = w;
        height = h;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      return true;
    }
    // Resolves the samples into the window's framebuffer, which stays bound.
    void End() {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
  };
  WorldTarget world;
  EdgeSmoothing edges;
  WorldAntiAliasing antiAliasing = WorldAntiAliasing::None;
  SkyPass sky;
  MeshPass meshes;
  UiDraw uiDraw;
  UiBatch uiBatch;
  std::vector<UiRectPx> occluders;
  std::unique_ptr<UiPass> uiPass;
};

Renderer::Renderer() : parts_(std::make_unique<Parts>()) {}

Renderer::~Renderer() {
#ifndef __EMSCRIPTEN__
  if (parts_->preparing.joinable()) parts_->preparing.join();
#endif
  if (ready_) {
    parts_->world.Destroy();
    parts_->edges.Destroy();
    parts_->uiDraw.Destroy();
    parts_->meshes.Destroy();
    parts_->sky.Destroy();
  }
}

void Renderer::StartPreparing() {
#ifndef __EMSCRIPTEN__
  if (ready_ || parts_->prepared || parts_->preparing.joinable()) return;
  try {
    parts_->preparing = std::thread([parts = parts_.get()] { parts->Prepare(); });
  } catch (...) {
    // No thread to be had: Init prepares on the calling thread.
  }
#endif
}

bool Renderer::Init(std::string* error) {
  if (ready_) return true;
  std::string why;
  // The programs first: they need nothing of the preparation, which may still be running (or,
  // on the web, runs now, while the browser compiles them).
  parts_->meshes.StartProgram();
  parts_->uiDraw.StartPrograms();
  parts_->AwaitPrepared();
  if (!parts_->sky.Init(&why) || !parts_->meshes.Init(&why) || !parts_->uiDraw.InitPrograms(&why) ||
      (parts_->antiAliasing == WorldAntiAliasing::EdgeSmoothing && !parts_->edges.Init(&why))) {
    if (error) *error = why;
    return false;
  }
  if (!parts_->prepareError.empty()) {
    if (error) *error = parts_->prepareError;
    return false;
  }
#ifdef __EMSCRIPTEN__
  parts_->uiDraw.InitTextures(parts_->sprites.width(), parts_->sprites.height(), SpriteAtlas::kCell, parts_->fontMips);
  parts_->paintingCells = true;
#else
  parts_->uiDraw.InitTextures(parts_->spriteMips, parts_->fontMips);
#endif
  parts_->uiPass = std::make_unique<UiPass>(parts_->font, parts_->sprites);
  // The GL driver has its own copies now.
  parts_->spriteMips = {};
  parts_->fontMips = {};
  ready_ = true;
  return true;
}

void Renderer::SetWorldAntiAliasing(WorldAntiAliasing mode) {
  Parts& p = *parts_;
  if (mode == p.antiAliasing) return;
  if (ready_) {
    p.world.Destroy();
    p.edges.Destroy();
    std::string why;
    if (mode == WorldAntiAliasing::EdgeSmoothing && !p.edges.Init(&why)) {
      engine::Log::Warning("renderer: " + why + "; drawing without anti-aliasing");
      mode = WorldAntiAliasing::None;
    }
  }
  p.antiAliasing = mode;
  p.world.samples = mode == WorldAntiAliasing::Multisample ? 4 : 0;
}

// The world's framebuffer for the frame's anti-aliasing, bound.
bool Renderer::BeginWorld(int fbW, int fbH) {
  Parts& p = *parts_;
  if (p.antiAliasing == WorldAntiAliasing::EdgeSmoothing) {
    p.edges.Begin(fbW, fbH);
    return true;
  }
  return p.antiAliasing == WorldAntiAliasing::Multisample && p.world.Begin(fbW, fbH);
}

// Into the window's framebuffer, which stays bound.
void Renderer::EndWorld(const std::vector<UiRectPx>& occluders, int fbW, int fbH) {
  Parts& p = *parts_;
  if (p.antiAliasing == WorldAntiAliasing::EdgeSmoothing) {
    p.edges.BindWindow();
    p.uiDraw.DrawOccluders(occluders, fbW, fbH);
    p.edges.Draw();
  } else {
    p.world.End();
  }
}

void Renderer::WarmUp(int fbW, int fbH) {
  if (!ready_ || fbW <= 0 || fbH <= 0) return;
  glViewport(0, 0, fbW, fbH);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  const bool ownTarget = BeginWorld(fbW, fbH);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const std::vector<UiRectPx> corner{UiRectPx{{0, 0}, {1, 1}}};  // cleared again by the frame
  parts_->meshes.WarmUp();
  const glm::mat4 viewProj = glm::perspective(glm::radians(40.0f), float(fbW) / float(fbH), 0.1f, 100.0f) *
                             glm::lookAt(glm::vec3(0, 1, 5), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
  // The programs of a first frame only: each costs a few milliseconds here, and the night sky and
  // the radial fills come later in a game, if at all.
  parts_->sky.Draw(viewProj, glm::vec3(0, 1, 5), AtmosphereFor(1.2f));
  if (ownTarget) EndWorld(corner, fbW, fbH);
  UiBatch& b = parts_->uiBatch;
  b.Clear();
  const UiLook look;
  const UiRectPx none{{-16, -16}, {1, 1}};  // off screen: drawn (the driver's code built), no pixel
  const glm::vec4 white(1), clear(0);
  b.RoundRect(look, none, 0, white, clear, 0);
  b.Sprite(look, none, glm::vec4(0), white);
  b.Glyph(look, none, glm::vec4(0), white, clear, 0, 1);
  b.Glyph(look, none, glm::vec4(0), white, white, 1, 1);
  parts_->uiDraw.Draw(b, fbW, fbH);
  b.Clear();
  glFinish();  // the driver's work is done here, not in the first frame
}

void Renderer::Render(engine::Scene& scene, int fbW, int fbH) {
  if (!ready_ || fbW <= 0 || fbH <= 0) return;
  if (std::exchange(parts_->world.refused, false))
    engine::Log::Warning("renderer: no multisampled framebuffer to be had; drawing without anti-aliasing");
  width_ = fbW;
  height_ = fbH;
  engine::Screen::SetSize(fbW, fbH);
  // Camera::main() looks in the current scene.
  engine::Scene* previous = engine::Scene::Current();
  engine::Scene::SetCurrent(&scene);

  glViewport(0, 0, fbW, fbH);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  const bool ownTarget = BeginWorld(fbW, fbH);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Atmosphere atmosphere = AtmosphereFor(scene.skyMaterial ? scene.skyMaterial->GetFloat("_Exposure", 1.2f) : 1.2f);

  glm::mat4 viewProj = glm::perspective(glm::radians(40.0f), float(fbW) / float(fbH), 0.1f, 100.0f) *
                       glm::lookAt(glm::vec3(0, 1, 5), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
  glm::vec3 eye(0, 1, 5);
  engine::Camera* cam = engine::Camera::main();
  if (cam) {
    viewProj = cam->ProjectionMatrix() * cam->ViewMatrix();
    eye = cam->transform().position();
  }
  // The UI is laid out first: its opaque panels tell the world where not to draw.
  parts_->uiBatch.Clear();
  parts_->uiPass->Build(scene, engine::Time::unscaledTime(), &parts_->uiBatch, &parts_->occluders);
  stats_.meshes = 0;
  if (cam)
    stats_.meshes = parts_->meshes.Draw(scene, viewProj, eye, cam->farClip,
                                        0.5f * float(fbH) * cam->ProjectionMatrix()[1][1], atmosphere,
                                        parts_->occluders, fbW, fbH);
  parts_->sky.Draw(viewProj, eye, atmosphere);
  if (ownTarget) EndWorld(parts_->occluders, fbW, fbH);

  parts_->UploadInkedGlyphs();
  parts_->uiDraw.Draw(parts_->uiBatch, fbW, fbH);
  stats_.uiQuads = parts_->uiBatch.quadCount();
#ifdef __EMSCRIPTEN__
  // Not in the first frame: it goes on screen first.
  if (parts_->paintingCells && parts_->drewFirstFrame) parts_->PaintSomeCells();
  parts_->drewFirstFrame = true;
#endif
  // A driver fault shows on the first frames if at all (the set-up's included: the error stays
  // until asked for); each question waits for the GPU, which a browser's start-up feels.
  if (framesChecked_ < 2) {
    ++framesChecked_;
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
      engine::Log::Warning("renderer: GL error " + std::to_string(e) + " while setting up or drawing");
  }

  engine::Scene::SetCurrent(previous);
}

bool Renderer::ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
  if (!ready_ || width_ <= 0 || height_ <= 0) return false;
  const std::size_t row = std::size_t(width_) * 4;
  std::vector<uint8_t> raw(row * std::size_t(height_));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL's rows start at the bottom; images start at the top. Alpha is opaque on screen.
  rgba->resize(raw.size());
  for (int y = 0; y < height_; ++y) {
    const uint8_t* src = &raw[std::size_t(height_ - 1 - y) * row];
    uint8_t* dst = &(*rgba)[std::size_t(y) * row];
    for (std::size_t i = 0; i < row; i += 4) {
      dst[i] = src[i];
      dst[i + 1] = src[i + 1];
      dst[i + 2] = src[i + 2];
      dst[i + 3] = 255;
    }
  }
  *width = width_;
  *height = height_;
  return true;
}

bool Renderer::ReadPixelsToPng(const std::string& file, std::string* error) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(&rgba, &w, &h)) {
    if (error) *error = "no frame to read back";
    return false;
  }
  return WritePng(file, rgba, w, h, error);
}

}  // namespace gl
