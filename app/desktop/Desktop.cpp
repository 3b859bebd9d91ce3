#include "app/desktop/Desktop.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include <GLES3/gl3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/scene/GameApp.h"
#include "app/scene/HomeLayout.h"
#include "components/audio/ClipSynth.h"
#include "engine/AudioDevice.h"
#include "engine/Input.h"
#include "engine/Clipboard.h"
#include "engine/Links.h"
#include "engine/Log.h"
#include "ui/widgets/ScrollGrid.h"
#include "engine/Prefs.h"
#include "platform/links/OpenUrl.h"
#include "platform/notifications/DesktopNotifications.h"
#include "platform/services/ServicePlatforms.h"
#include "platform/store/SaveStore.h"
#include "services/ServicesConfig.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "platform/window/DesktopWindow.h"
#include "platform/window/DriverWarmUp.h"
#include "app/desktop/FrameTimes.h"
#include "app/gallery/GalleryScene.h"
#include "ui/panels/PanelStack.h"
#include "app/desktop/ScriptRunner.h"
#include "platform/gl/Renderer.h"
#if __has_include("platform/audio/OpenALAudioDevice.h") && defined(LIFTER_HAS_OPENAL)
#include "platform/audio/OpenALAudioDevice.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFps = 60;

void InstallAudio() {
#if __has_include("platform/audio/OpenALAudioDevice.h") && defined(LIFTER_HAS_OPENAL)
  if (auto device = OpenALAudioDevice::Create()) engine::Audio::Use(std::move(device));
#else
  engine::Log::Info("audio: this build has no sound device; playing silent");
#endif
}

class Session {
 public:
  Session(DesktopWindow& window, gl::Renderer& renderer, GameApp& app) : window_(window), renderer_(renderer), app_(app) {}

  // Delivers the window's events to the game; returns false when the window is closing.
  void DeliverInput() {
    for (const WindowEvent& e : window_.Poll()) {
      engine::Scene* scene = app_.scene();
      switch (e.kind) {
        case WindowEvent::Kind::PointerDown:
          if (scene) engine::UiInput::PointerDown(*scene, e.pos);
          break;
        case WindowEvent::Kind::PointerMove:
          if (scene) engine::UiInput::PointerMove(*scene, e.pos);
          break;
        case WindowEvent::Kind::PointerUp:
          if (scene) engine::UiInput::PointerUp(*scene, e.pos);
          break;
        case WindowEvent::Kind::Text: engine::UiInput::TypeText(e.text); break;
        case WindowEvent::Kind::Wheel:
          if (scene) ui::ScrollGrid::Wheel(*scene, e.pos, e.amount);
          break;
        case WindowEvent::Kind::Backspace: engine::UiInput::Backspace(); break;
        case WindowEvent::Kind::Enter: engine::UiInput::Enter(); break;
        case WindowEvent::Kind::Space:
          // Space lifts like a finger on the play area, unless the player is typing.
          if (scene && !engine::UiInput::Focused()) app_.TapPlayArea();
          break;
        case WindowEvent::Kind::Back:
          // Escape closes the top-most open panel of the UI library, if any.
          if (scene) Utilities::Pattern::UI::PanelStack::HandleBack(*scene);
          break;
        case WindowEvent::Kind::Focus:
          focused_ = e.on;
          UpdatePause();
          break;
        case WindowEvent::Kind::Iconify:
          iconified_ = e.on;
          UpdatePause();
          break;
      }
    }
  }

  void Frame(float realDt) { app_.Frame(realDt, window_.framebufferWidth(), window_.framebufferHeight(), renderer_); }

  void Draw() {
    if (engine::Scene* scene = app_.scene()) renderer_.Render(*scene, window_.framebufferWidth(), window_.framebufferHeight());
  }

  std::string Screenshot(const std::string& file) {
    // The back buffer is undefined after a swap: draw the current state again and read it.
    Draw();
    std::string error;
    return renderer_.ReadPixelsToPng(file, &error) ? "" : error;
  }

 private:
  void UpdatePause() {
    const bool paused = !focused_ || iconified_;
    if (paused == paused_) return;
    paused_ = paused;
    engine::Audio::Device().SetPaused(paused);
    if (paused)
      app_.Pause();
    else
      app_.Resume();
  }

  DesktopWindow& window_;
  gl::Renderer& renderer_;
  GameApp& app_;
  bool focused_ = true, iconified_ = false, paused_ = false;
};

// Renderer::Init and WarmUp on another thread, holding the window's context until Finish
// (or destruction) hands it back to the calling thread.
class GlSetUp {
 public:
  GlSetUp(DesktopWindow& window, gl::Renderer& renderer) : window_(window) {
    const int w = window.framebufferWidth(), h = window.framebufferHeight();
    window_.ReleaseContext();
    try {
      thread_ = std::thread([this, &renderer, w, h] {
        window_.MakeContextCurrent();
        ok_ = renderer.Init(&error_);
        if (ok_) renderer.WarmUp(w, h);
        window_.ReleaseContext();
      });
    } catch (...) {
      // No thread to be had: the set-up runs here.
      window_.MakeContextCurrent();
      ok_ = renderer.Init(&error_);
      done_ = true;
    }
  }
  ~GlSetUp() { Join(); }
  GlSetUp(const GlSetUp&) = delete;
  GlSetUp& operator=(const GlSetUp&) = delete;

  bool Finish(std::string* error) {
    Join();
    if (!ok_) *error = error_;
    return ok_;
  }

 private:
  void Join() {
    if (done_) return;
    done_ = true;
    if (thread_.joinable()) thread_.join();
    window_.MakeContextCurrent();
  }

  DesktopWindow& window_;
  std::thread thread_;
  bool ok_ = false, done_ = false;
  std::string error_;
};

}  // namespace

void ApplyAntiAliasing(const DesktopWindow& window, gl::Renderer& renderer) {
  switch (window.rendererAntiAliasing()) {
    case DesktopWindow::RendererAntiAliasing::None: break;
    case DesktopWindow::RendererAntiAliasing::Multisample:
      renderer.SetWorldAntiAliasing(gl::WorldAntiAliasing::Multisample);
      break;
    case DesktopWindow::RendererAntiAliasing::EdgeSmoothing:
      renderer.SetWorldAntiAliasing(gl::WorldAntiAliasing::EdgeSmoothing);
      break;
  }
}

int RunDesktop(const LaunchOptions& options) {
  std::string error;
  if (!options.ApplyClockAndSeed(&error)) {
    std::cerr << "lifter: " << error << "\n";
    return 2;
  }
#ifdef __GLIBC__
  // Before any thread starts: two heaps for all threads, where each painting, compiling or
  // synthesizing thread would leave an arena of its own with free pages no other reuses; and the
  // few start-up buffers of megabytes (the sprite atlas, its mipmap chain) mapped on their own
  // and unmapped when freed, where glibc would raise its threshold past them and keep them in a
  // heap. Together about 6 MB of the home screen's resident memory (bench/window/memory.sh).
  // A fixed mmap threshold also fixes the trim threshold at its 128 KB default, and the driver's
  // buffers of each frame would then give the heap's top back and take it again every frame
  // (thousands of brk calls a second): it goes to twice the mmap threshold, as glibc's own
  // moving thresholds keep it.
  mallopt(M_ARENA_MAX, 2);
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
  // The driver loads beside the window's own start (see DriverWarmUp), and what needs no
  // display is made on other threads while the window opens.
  DriverWarmUp driver;
  driver.Start();
  DesktopWindow window;
  gl::Renderer renderer;
  ClipSynth::StartSynthesizing();
  renderer.StartPreparing();
  if (!window.Open(options.width, options.height, "Lifter", &error)) {
    std::cerr << "lifter: " << error << "\n";
    return 3;
  }
  engine::Log::Info("display: " + window.glVersion());
  ApplyAntiAliasing(window, renderer);
  // The renderer's set-up (the programs, the atlases, the driver's code for each program) takes
  // the GL context to a thread of its own while this one launches the game.
  GlSetUp glSetUp(window, renderer);
  InstallAudio();
  const std::string where = options.memory ? engine::SaveStore::OpenMemory() : engine::SaveStore::Open(options.dataDir);
  engine::Log::Info("save store: " + where);

  ServicePlatforms services({options.memory ? "" : engine::SaveStore::DataDir(options.dataDir), /*onScreen=*/true});
  engine::Links::Use(&OpenUrl);
  engine::Clipboard::Use([&window](const std::string& text) {
    window.SetClipboard(text);
    return true;
  });
  // Reminders as systemd user timers, unless the settings turn them off.
  DesktopNotifications::Options reminderOptions;
  reminderOptions.enabled = ServicesConfig::Current().reminders;
  ScopedNotificationService reminders(std::make_shared<DesktopNotifications>(reminderOptions));
  GameApp app;
  if (options.gallery) {
    app.LaunchScene([](engine::Scene& scene) { BuildGalleryScene(scene); });
  } else if (!app.Launch(&error)) {
    std::cerr << "lifter: cannot start: " << error << "\n";
    return 4;
  }
  if (!glSetUp.Finish(&error)) {
    std::cerr << "lifter: " << error << "\n";
    return 3;
  }
  driver.Release();  // the window's programs are compiled
  Session session(window, renderer, app);
  FrameTimes times;

  std::unique_ptr<ScriptRunner> script;
  if (!options.script.empty()) {
    CommandInterpreter::Hooks hooks;
    hooks.screenshot = [&session](const std::string& file) { return session.Screenshot(file); };
    hooks.rectUnitsPerPixel = window.pixelRatio();
    script = std::make_unique<ScriptRunner>(app, std::move(hooks), std::cout);
    if (!script->Open(options.script, &error)) {
      std::cerr << "lifter: " << error << "\n";
      return 2;
    }
  }

  auto last = Clock::now();
  float dt = 1.0f / float(kDefaultFps);
  bool first = true;
  while (app.launched()) {
    const auto start = Clock::now();
    if (!first) dt = std::chrono::duration<float>(start - last).count();
    last = start;
    engine::Screen::SetSize(window.framebufferWidth(), window.framebufferHeight());  // for the input below
    HomeLayout::SetDeviceFrame({window.pixelRatio(), glm::vec4(0.0f)});  // a window has no notch
    {
      // What the input and the step save goes to the disk together.
      const engine::Prefs::FrameScope saves;
      session.DeliverInput();
      if (window.closeRequested()) break;
      session.Frame(dt);
    }
    if (times.enabled()) glFinish();  // count the drawing itself, not just handing it over
    times.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    window.Swap();
    if (first) {
      times.FirstFramePresented();
#ifdef __GLIBC__
      malloc_trim(0);  // start-up's scratch memory (sprite painting, clip synthesis) goes back
#endif
    }
    first = false;

    if (script) {
      script->Step();
      if (script->quitRequested()) break;
    }
    // Swapping waits for the display where vsync is real; elsewhere (Xvfb) keep to the target rate.
    const int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : kDefaultFps;
    const auto next = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (Clock::now() < next) std::this_thread::sleep_until(next);
  }
  app.Quit();
  engine::Clipboard::Use(nullptr);  // the window goes with this function
  times.Write();
  return script && script->anyFailed() ? 1 : 0;
}
