// The reference for the window benchmarks: the game's window (the same GLFW + EGL + OpenGL ES
// 3.0 context), cleared and presented at 60 fps, and nothing else. Its start-up and its memory
// are what any GLES program pays on this machine; the game is measured against it.
//   bare_window [SECONDS]   presents frames for SECONDS (default 0: quit after the first)
// LIFTER_FIRST_FRAME=FILE writes the Unix time in milliseconds of the first presented frame,
// as the game does.
#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "platform/window/DesktopWindow.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
  DesktopWindow window;
  std::string error;
  if (!window.Open(540, 960, "bare window", &error)) {
    std::cerr << "bare_window: " << error << "\n";
    return 3;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (bool first = true;; first = false) {
    const auto frameStart = Clock::now();
    window.Poll();
    if (window.closeRequested()) break;
    glViewport(0, 0, window.framebufferWidth(), window.framebufferHeight());
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
  return 0;
}
