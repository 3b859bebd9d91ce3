#pragma once
// The frame loop of the window benchmarks' references: frames presented at 60 fps for `seconds`
// (0: the first one only), each cleared and then drawn by `draw`. LIFTER_FIRST_FRAME=FILE gets the
// Unix time in milliseconds of the first presented frame, as the game writes it.
#include <GLES3/gl3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/window/DesktopWindow.h"

inline void PresentFrames(DesktopWindow& window, double seconds, const std::function<void()>& draw) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (bool first = true;; first = false) {
    const auto frameStart = Clock::now();
    window.Poll();
    if (window.closeRequested()) break;
    glViewport(0, 0, window.framebufferWidth(), window.framebufferHeight());
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw) draw();
    window.Swap();
    if (first) {
      if (const char* file = std::getenv("LIFTER_FIRST_FRAME")) {
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        std::ofstream(file) << now.count() / 1000 << "." << (now.count() % 1000) / 100 << "\n";
      }
    }
    if (std::chrono::duration<double>(Clock::now() - start).count() >= seconds) break;
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
  }
}
