/*
 * Start runs Run on its own thread: it opens libEGL, makes a context without a window, builds one
 * throwaway program, then sleeps until Release and tears the context down on that same thread. A
 * step that fails only skips those that depend on it, and nothing is reported to the caller. The
 * owner's thread and this one share release_, guarded by mutex_.
 */
#include "platform/window/DriverWarmUp.h"

#include <dlfcn.h>

#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

namespace {

// Matches whole names in a space-separated list: looking for "EGL_a" in "EGL_ab EGL_a", the first
// hit is followed by 'b', so the search goes on past it and the second one counts. A null list
// gives false, which covers a failed eglQueryString.
bool HasExtension(const char* list, const char* name) {
  const std::size_t n = std::strlen(name);
  for (const char* p = list; p && (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// The GL calls it needs, from the driver that the window will load too (libEGL, as GLFW
// loads it: the game does not link EGL).
struct Egl {
  PFNEGLGETPROCADDRESSPROC getProcAddress = nullptr;
  template <typename F>
  bool Get(F* f, const char* name) const {
    *f = reinterpret_cast<F>(getProcAddress(name));
    return *f != nullptr;
  }
};

}  // namespace

DriverWarmUp::~DriverWarmUp() {
  Release();
  // Release has to come first: Run waits without a time limit, so a join before it would hang.
  if (thread_.joinable()) thread_.join();
}

void DriverWarmUp::Start() {
  // The thread stays joinable after Run has returned, so a second Start does nothing; assigning
  // over a joinable std::thread would end the process.
  if (thread_.joinable()) return;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (...) {
    // No thread to be had: the window loads the driver itself, as it would anyway.
  }
}

void DriverWarmUp::Release() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Set under the lock so the change cannot fall between Run's check and its sleep. The flag stays
  // set, so a Release that comes before the wait still counts.
  release_ = true;
  released_.notify_all();
}

void DriverWarmUp::Run() {
  void* lib = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  Egl egl;
  egl.getProcAddress = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(lib, "eglGetProcAddress"));
  PFNEGLQUERYSTRINGPROC queryString = nullptr;
  PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = nullptr;
  PFNEGLINITIALIZEPROC initialize = nullptr;
  PFNEGLTERMINATEPROC terminate = nullptr;
  PFNEGLBINDAPIPROC bindApi = nullptr;
  PFNEGLCREATECONTEXTPROC createContext = nullptr;
  PFNEGLDESTROYCONTEXTPROC destroyContext = nullptr;
  PFNEGLMAKECURRENTPROC makeCurrent = nullptr;
  PFNEGLRELEASETHREADPROC releaseThread = nullptr;
  // getProcAddress is tested first because Get calls through it. Nothing but the library is held
  // yet, so closing it undoes everything.
  if (!egl.getProcAddress || !egl.Get(&queryString, "eglQueryString") ||
      !egl.Get(&getPlatformDisplay, "eglGetPlatformDisplayEXT") || !egl.Get(&initialize, "eglInitialize") ||
      !egl.Get(&terminate, "eglTerminate") || !egl.Get(&bindApi, "eglBindAPI") ||
      !egl.Get(&createContext, "eglCreateContext") || !egl.Get(&destroyContext, "eglDestroyContext") ||
      !egl.Get(&makeCurrent, "eglMakeCurrent") || !egl.Get(&releaseThread, "eglReleaseThread")) {
    dlclose(lib);
    return;
  }
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  // Without a display, EGL answers with the client extensions, which tell whether the surfaceless
  // platform can be asked for at all.
  if (HasExtension(queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display != EGL_NO_DISPLAY && initialize(display, &major, &minor)) {
    const char* extensions = queryString(display, EGL_EXTENSIONS);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // Both are needed: the context is created without a config and made current without a surface.
    if (HasExtension(extensions, "EGL_KHR_no_config_context") &&
        HasExtension(extensions, "EGL_KHR_surfaceless_context") && bindApi(EGL_OPENGL_ES_API))
      context = createContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context != EGL_NO_CONTEXT && makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
      // A program like the game's, compiled and linked: the compiler's own start is behind it.
      PFNGLCREATESHADERPROC createShader = nullptr;
      PFNGLSHADERSOURCEPROC shaderSource = nullptr;
      PFNGLCOMPILESHADERPROC compileShader = nullptr;
      PFNGLCREATEPROGRAMPROC createProgram = nullptr;
      PFNGLATTACHSHADERPROC attachShader = nullptr;
      PFNGLLINKPROGRAMPROC linkProgram = nullptr;
      PFNGLDELETEPROGRAMPROC deleteProgram = nullptr;
      PFNGLDELETESHADERPROC deleteShader = nullptr;
      if (egl.Get(&createShader, "glCreateShader") && egl.Get(&shaderSource, "glShaderSource") &&
          egl.Get(&compileShader, "glCompileShader") && egl.Get(&createProgram, "glCreateProgram") &&
          egl.Get(&attachShader, "glAttachShader") && egl.Get(&linkProgram, "glLinkProgram") &&
          egl.Get(&deleteProgram, "glDeleteProgram") && egl.Get(&deleteShader, "glDeleteShader")) {
        const char* vertex =
            "#version 300 es\nlayout(location = 0) in vec4 a_pos;\nout vec2 v_uv;\n"
            "void main() { v_uv = a_pos.zw; gl_Position = vec4(a_pos.xy, 0.0, 1.0); }\n";
        const char* fragment =
            "#version 300 es\nprecision highp float;\nin vec2 v_uv;\nout vec4 o_color;\n"
            "void main() { o_color = vec4(smoothstep(0.0, 1.0, length(v_uv)), 0.0, 0.0, 1.0); }\n";
        const GLuint vs = createShader(GL_VERTEX_SHADER), fs = createShader(GL_FRAGMENT_SHADER);
        shaderSource(vs, 1, &vertex, nullptr);
        shaderSource(fs, 1, &fragment, nullptr);
        // Compile and link results are not checked: the work itself is the point, and nothing is
        // drawn with the program.
        compileShader(vs);
        compileShader(fs);
        const GLuint program = createProgram();
        attachShader(program, vs);
        attachShader(program, fs);
        linkProgram(program);
        deleteProgram(program);
        deleteShader(vs);
        deleteShader(fs);
      }
    }
  }
  {
    // Reached even when no context was made, so the thread then idles here until Release. The
    // inner scope drops the lock before the teardown.
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return release_; });
  }
  if (context != EGL_NO_CONTEXT) {
    // A context that is still current is only marked for destruction, so it is let go first, on
    // the thread that holds it.
    makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    destroyContext(display, context);
  }
  if (display != EGL_NO_DISPLAY) terminate(display);
  releaseThread();
  // The library stays: the window's EGL is the same one.
}
