#include "app/web/WebGame.h"

#include "app/gallery/GalleryScene.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "app/driver/CommandInterpreter.h"
#include "app/scene/HomeLayout.h"
#include "core/GameplayManager.h"
#include "engine/AudioDevice.h"
#include "engine/DeferredAudioDevice.h"
#include "engine/Input.h"
#include "engine/Clipboard.h"
#include "engine/Links.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/ScrollGrid.h"
#include "engine/ui/UiInput.h"
#include "platform/audio/OpenALAudioDevice.h"
#include "platform/links/OpenUrl.h"
#include "platform/notifications/WebNotifications.h"
#include "platform/services/ServicePlatforms.h"
#include "platform/store/LocalStorageBackend.h"

namespace {

constexpr const char* kCanvas = "#canvas";
// A frame longer than this (the tab was in the background, a debugger stopped) counts as this
// long, so the game does not jump ahead; time away is the wall clock's business.
// Largest drawing buffer side: beyond it a high-density screen gains nothing visible but costs
// memory and fill rate.
constexpr double kMaxBufferSide = 4096;

// Calls into the page script (web/lifter.post.js); each hook is optional.
EM_JS(void, lifter_page_sync_text, (int focused, double x, double y, double w, double h, const char* text), {
  if (Module["__lifterSyncText"]) Module["__lifterSyncText"](!!focused, x, y, w, h, focused ? UTF8ToString(text) : "");
});
EM_JS(void, lifter_page_after_frame, (int first, int pending), {
  if (first) {
    Module["lifterFirstFrameDrawn"] = true;
    if (Module["lifterOnFirstFrame"]) Module["lifterOnFirstFrame"]();
  }
  if (Module["__lifterAfterFrame"]) Module["__lifterAfterFrame"](pending);
});
EM_JS(void, lifter_page_fatal, (const char* text), {
  var t = UTF8ToString(text);
  if (Module["lifterOnFatal"]) Module["lifterOnFatal"](t);
});

// index.html?gallery opens the UI library's gallery instead of the game.
EM_JS(int, lifter_page_wants_gallery, (), { return /[?&]gallery(=|&|$)/.test(location.search) ? 1 : 0; });

// The page says on screen that progress is no longer saved (storage full or switched off).
EM_JS(void, lifter_page_save_lost, (), {
  if (Module["lifterOnSaveLost"]) Module["lifterOnSaveLost"]();
});

// The page's safe-area insets in CSS pixels (left, bottom, right, top; see index.html).
EM_JS(void, lifter_page_safe_area, (float* out), {
  var a = Module["lifterSafeArea"] || [];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = +a[i] || 0;
});

// Set by the page when another tab of the game holds the save (see index.html).
EM_JS(int, lifter_page_save_in_other_tab, (), { return Module["lifterSaveInOtherTab"] ? 1 : 0; });

// The save code to the system clipboard; true when the browser has the API (it may still refuse,
// later, without the page in focus: the code stays in its field either way).
EM_JS(int, lifter_page_copy, (const char* text), {
  try {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function (e) { console.warn("lifter: clipboard refused: " + e); });
    return 1;
  } catch (e) {
    return 0;
  }
});

void OpenStore() {
  std::string why;
  if (LocalStorageBackend::Available(&why)) {
    // Two tabs writing one save would each overwrite the other's progress: the second one
    // shows the save but keeps its own progress in memory (the page tells the player).
    const bool otherTab = lifter_page_save_in_other_tab() != 0;
    engine::Prefs::Use(std::make_unique<LocalStorageBackend>(otherTab));
    if (otherTab)
      engine::Log::Warning("save store: the game is open in another tab; this tab's progress is not saved");
    else
      engine::Log::Info("save store: localStorage");
    return;
  }
  engine::Log::Error("save store: localStorage is not available (" + why +
                     "); progress is kept in memory only and is lost when the page closes");
  engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
  lifter_page_save_lost();
}

// A store that fails a write goes on in memory (engine::Prefs): the player is told once.
void TellWhenTheSaveIsLost() {
  static bool told = false;
  if (told || std::strcmp(engine::Prefs::Backend()->Name(), "memory") != 0) return;
  told = true;
  lifter_page_save_lost();
}

bool CreateContext(std::string* error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;  // the page behind the canvas never shows through
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_TRUE;
  attrs.preserveDrawingBuffer = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    *error = "this browser cannot draw with WebGL2";
    return false;
  }
  return true;
}

// The code points of a UTF-8 text, each as its own string.
std::vector<std::string> SplitCodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
    out.back() += char(c);
  }
  return out;
}

}  // namespace

WebGame& WebGame::Instance() {
  static WebGame* game = new WebGame();  // lives as long as the page; never torn down
  return *game;
}

bool WebGame::Start(std::string* error) {
  OpenStore();
  static ServicePlatforms* services = new ServicePlatforms({"", /*onScreen=*/true});  // as long as the page
  services_ = services;
  engine::Links::Use(&OpenUrl);  // a new tab, with no handle back to the game's
  engine::Clipboard::Use([](const std::string& text) { return lifter_page_copy(text.c_str()) != 0; });
  NotificationService::Use(std::make_shared<WebNotifications>());
  // The browser keeps a page silent until the player's first gesture, so making the audio
  // context before the first frame only delays it: the sound output opens at that gesture
  // (OpenAudio); until then a stand-in keeps the music asked for and the volumes.
  auto audio = std::make_unique<engine::DeferredAudioDevice>(
      []() -> std::unique_ptr<engine::AudioDevice> { return OpenALAudioDevice::Create(); });
  audio_ = audio.get();
  engine::Audio::Use(std::move(audio));
  if (!CreateContext(error)) {
    engine::Log::Error("cannot start: " + *error);
    lifter_page_fatal(error->c_str());
    return false;
  }
  UpdateCanvasSize();
  if (!renderer_.Init(error)) {
    engine::Log::Error("renderer: " + *error);
    lifter_page_fatal(error->c_str());
    return false;
  }
  if (lifter_page_wants_gallery()) {
    app_.LaunchScene([](engine::Scene& scene) { BuildGalleryScene(scene); });
  } else if (!app_.Launch(error)) {
    lifter_page_fatal(("the game could not start: " + *error).c_str());
    return false;
  }
  lastFrameTime_ = emscripten_get_now() / 1000.0;
  started_ = true;
  return true;
}

void WebGame::OpenAudio() {
  if (audio_) audio_->Open();
}

void WebGame::UpdateCanvasSize() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  if (cssW < 1 || cssH < 1) return;  // not laid out (hidden): keep the last size
  double dpr = emscripten_get_device_pixel_ratio();
  if (!(dpr > 0)) dpr = 1;
  dpr = std::min(dpr, kMaxBufferSide / std::max(cssW, cssH));
  const int w = std::max(1, int(std::lround(cssW * dpr)));
  const int h = std::max(1, int(std::lround(cssH * dpr)));
  int curW = 0, curH = 0;
  emscripten_get_canvas_element_size(kCanvas, &curW, &curH);
  if (curW != w || curH != h) emscripten_set_canvas_element_size(kCanvas, w, h);
  cssW_ = cssW;
  cssH_ = cssH;
  fbW_ = w;
  fbH_ = h;
  engine::Screen::SetSize(w, h);
  float insets[4] = {0, 0, 0, 0};
  lifter_page_safe_area(insets);
  const float px = float(w / cssW);  // screen pixels per CSS pixel
  HomeLayout::SetDeviceFrame({px, glm::vec4(insets[0], insets[1], insets[2], insets[3]) * px});
}

void WebGame::Frame() {
  if (!started_) return;
  const double now = emscripten_get_now() / 1000.0;
  const float dt = float(std::max(now - lastFrameTime_, 0.0));
  lastFrameTime_ = now;
  UpdateCanvasSize();
  if (app_.launched()) app_.Frame(dt, fbW_, fbH_, renderer_);
  TellWhenTheSaveIsLost();
  if (!app_.launched()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (framesPending_ > 0) --framesPending_;
  SyncTextInput();
  const bool first = !firstFrameDrawn_ && app_.launched();
  if (first) firstFrameDrawn_ = true;
  lifter_page_after_frame(first, framesPending_);
}

void WebGame::Pointer(PointerPhase phase, glm::vec2 pos) {
  engine::Scene* scene = app_.scene();
  if (!scene) return;
  switch (phase) {
    case PointerPhase::Down: engine::UiInput::PointerDown(*scene, pos); break;
    case PointerPhase::Move: engine::UiInput::PointerMove(*scene, pos); break;
    case PointerPhase::Up: engine::UiInput::PointerUp(*scene, pos); break;
    // The browser took the pointer (a system gesture): release it away from every widget,
    // so nothing is clicked.
    case PointerPhase::Cancel: engine::UiInput::PointerUp(*scene, glm::vec2(-1e6f)); break;
  }
  if (phase != PointerPhase::Move) SyncTextInput();
}

void WebGame::Wheel(glm::vec2 pos, float notches) {
  if (engine::Scene* scene = app_.scene()) ui::ScrollGrid::Wheel(*scene, pos, notches);
}

void WebGame::PressKey(Key key) {
  engine::Scene* scene = app_.scene();
  if (!scene) return;
  switch (key) {
    case Key::Play: {
      if (engine::UiInput::Focused()) return;  // typing a space into the name
      app_.TapPlayArea();
      return;
    }
    case Key::Backspace: engine::UiInput::Backspace(); break;
    case Key::Enter: engine::UiInput::Enter(); break;
  }
  SyncTextInput();
}

std::string WebGame::Edit(int backspaces, const std::string& typed) {
  for (int i = 0; i < backspaces; ++i) engine::UiInput::Backspace();
  for (const std::string& cp : SplitCodePoints(typed)) engine::UiInput::TypeText(cp);
  engine::InputField* f = engine::UiInput::Focused();
  return f ? f->text() : "";
}

void WebGame::SyncTextInput() {
  engine::InputField* f = engine::UiInput::Focused();
  auto* rt = f && f->isActiveAndEnabled() ? f->object()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) {
    lifter_page_sync_text(0, 0, 0, 0, 0, "");
    return;
  }
  // Canvas units -> framebuffer pixels -> CSS pixels from the canvas's top-left corner.
  const engine::UiRect r = rt->WorldRect();
  const double k = engine::Canvas::ScaleFactor() * (cssW_ / double(fbW_));
  const double top = cssH_ - double(r.min.y + r.size.y) * k;
  lifter_page_sync_text(1, double(r.min.x) * k, top, double(r.size.x) * k, double(r.size.y) * k, f->text().c_str());
}

void WebGame::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!app_.launched()) return;
  if (visible) {
    lastFrameTime_ = emscripten_get_now() / 1000.0;
    app_.Resume();
    engine::Audio::Device().SetPaused(false);
    // Time away in a hidden tab is paid by the rule for time away from a closed game.
    if (auto* gm = app_.scene()->FindObjectOfType<GameplayManager>(true)) gm->CheckOfflineTime();
  } else {
    engine::Audio::Device().SetPaused(true);
    app_.Pause();
  }
}

void WebGame::PageHide() {
  if (app_.launched()) app_.Quit();
  if (services_) services_->Flush();  // the quit's events go before the page does
}

void WebGame::PageShow() {
  if (!started_ || app_.launched()) return;
  std::string why;
  if (!app_.Launch(&why)) lifter_page_fatal(("the game could not start: " + why).c_str());
  lastFrameTime_ = emscripten_get_now() / 1000.0;
}

std::string WebGame::Screenshot(const std::string& file) {
  engine::Scene* scene = app_.scene();
  if (!scene) return "the game is not running";
  // The browser clears the drawing buffer once a frame is shown: draw this frame again and read
  // it back before returning to the browser.
  renderer_.Render(*scene, fbW_, fbH_);
  std::string why;
  return renderer_.ReadPixelsToPng(file, &why) ? "" : why;
}

std::string WebGame::Command(const std::string& line) {
  CommandInterpreter::Hooks hooks;
  hooks.screenshot = [this](const std::string& file) { return Screenshot(file); };
  hooks.waitFrames = [this](int frames) { framesPending_ += frames; };
  // `rect` answers in CSS pixels, the unit the page and its tests click in.
  hooks.rectUnitsPerPixel = float(double(fbW_) / cssW_);
  CommandInterpreter interpreter(app_, std::move(hooks));
  bool failed = false;
  return interpreter.Execute(line, &failed);
}
