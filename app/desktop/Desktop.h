#pragma once
// The desktop front-end: the game in a GLFW window with the GL renderer, OpenAL sound and the
// SQLite save store. Returns the process exit code (non-zero when there is no display or no
// OpenGL ES 3.0, or when a --script command failed).
#include "app/driver/LaunchOptions.h"

int RunDesktop(const LaunchOptions& options);

class DesktopWindow;
namespace gl {
class Renderer;
}
// The anti-aliasing the window asks of the renderer (before Renderer::Init).
void ApplyAntiAliasing(const DesktopWindow& window, gl::Renderer& renderer);
