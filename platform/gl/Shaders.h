#pragma once
// The renderer's GLSL ES 3.00 programs (one set for desktop GL ES and WebGL2) and the helper
// that compiles and links them.
#include <cstdint>
#include <string>

#include <GLES3/gl3.h>

namespace gl {

// Compiles and links; returns 0 and fills *error (with the driver's log) on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                    std::string* error);
// The same in two steps, so that other work runs while the driver compiles (a browser's GPU
// process works on its own; asking for the result waits for it): StartProgram hands the sources
// over, FinishProgram takes its result (the program, or 0 with *error filled).
GLuint StartProgram(const char* vertexSource, const char* fragmentSource);
GLuint FinishProgram(GLuint program, const char* name, std::string* error);

// The sky and the far ground behind the world; with stars high up.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kSkyStarsFragmentShader;
// Instanced, lit primitives.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
// Batched UI quads (see UiFragmentSource below for the fragment programs).
extern const char* const kUiVertexShader;
extern const char* const kUiTextFragmentShader;
extern const char* const kUiOutlinedTextFragmentShader;

// Attribute locations shared by the mesh program and the renderer's vertex setup.
namespace mesh_attr {
constexpr GLuint kPosition = 0, kNormal = 1, kModel0 = 2, kNormal0 = 6, kColor = 9, kParams = 10;
}
namespace ui_attr {
constexpr GLuint kPos = 0, kLocal = 1, kHalf = 2, kUv = 3, kColor = 4, kOutline = 5, kParams = 6,
                 kExtra = 7;
}
// Which UI program draws a quad.
enum class UiProgram : uint8_t { Shape = 0, Sprite, Text, OutlinedText, RadialShape, RadialSprite };
constexpr int kUiPrograms = 6;
// Rounded rectangles and shadows; sprites; glyphs; outlined glyphs; radial-fill variants.
std::string UiFragmentSource(UiProgram program);

}  // namespace gl
