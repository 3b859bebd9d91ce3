#pragma once
// The renderer's GLSL ES 3.00 programs (one set for desktop GL ES and WebGL2) and the helper
// that compiles and links them.
#include <string>

#include <GLES3/gl3.h>

namespace gl {

// Compiles and links; returns 0 and fills *error (with the driver's log) on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                    std::string* error);

// Full-screen sky gradient, drawn first.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
// Instanced, lit primitives.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
// Batched UI quads: rounded rectangles, shadows, sprites and glyphs.
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

// Attribute locations shared by the mesh program and the renderer's vertex setup.
namespace mesh_attr {
constexpr GLuint kPosition = 0, kNormal = 1, kModel0 = 2, kNormal0 = 6, kColor = 9, kParams = 10;
}
namespace ui_attr {
constexpr GLuint kPos = 0, kLocal = 1, kHalf = 2, kUv = 3, kColor = 4, kOutline = 5, kParams = 6,
                 kExtra = 7;
}
// UI fragment modes (kept in sync with kUiFragmentShader).
namespace ui_mode {
constexpr float kShape = 0, kShadow = 1, kSprite = 2, kGlyph = 3;
}

}  // namespace gl
