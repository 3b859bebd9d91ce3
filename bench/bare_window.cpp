// The reference for the window benchmarks: the game's window (the same GLFW + EGL + OpenGL ES
// 3.0 context), cleared and presented at 60 fps, and nothing else. Its start-up and its memory
// are what any GLES program pays on this machine; the game is measured against it.
//   bare_window [SECONDS]   presents frames for SECONDS (default 0: quit after the first)
// LIFTER_FIRST_FRAME=FILE writes the Unix time in milliseconds of the first presented frame,
// as the game does.
#include <cstdlib>
#include <iostream>
#include <string>

#include "PresentFrames.h"
#include "platform/window/DesktopWindow.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
  DesktopWindow window;
  std::string error;
  if (!window.Open(540, 960, "bare window", &error)) {
    std::cerr << "bare_window: " << error << "\n";
    return 3;
  }
  PresentFrames(window, seconds, nullptr);
  return 0;
}
