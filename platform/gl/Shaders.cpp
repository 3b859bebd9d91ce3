#include "platform/gl/Shaders.h"

#include <vector>

namespace gl {
namespace {

std::string ShaderLog(GLuint s) {
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(std::size_t(len > 1 ? len : 1), '\0');
  glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
  return log.data();
}

GLuint StartShader(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

}  // namespace

GLuint StartProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = StartShader(GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = StartShader(GL_FRAGMENT_SHADER, fragmentSource);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  return p;  // the shaders stay attached until FinishProgram has read their logs
}

GLuint FinishProgram(GLuint p, const char* name, std::string* error) {
  GLuint shaders[2] = {0, 0};
  GLsizei count = 0;
  glGetAttachedShaders(p, 2, &count, shaders);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  std::string why;
  if (!ok) {
    // A shader that did not compile says why; otherwise the link does.
    for (GLsizei i = 0; i < count && why.empty(); ++i) {
      GLint compiled = 0, type = 0;
      glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &compiled);
      glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
      if (!compiled)
        why = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
              " shader does not compile: " + ShaderLog(shaders[i]);
    }
    if (why.empty()) {
      GLint len = 0;
      glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
      std::vector<char> log(std::size_t(len > 1 ? len : 1), '\0');
      glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
      why = std::string(name) + " program does not link: " + log.data();
    }
  }
  for (GLsizei i = 0; i < count; ++i) {
    glDetachShader(p, shaders[i]);
    glDeleteShader(shaders[i]);
  }
  if (ok) return p;
  if (error) *error = why;
  glDeleteProgram(p);
  return 0;
}

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                    std::string* error) {
  return FinishProgram(StartProgram(vertexSource, fragmentSource), name, error);
}

// The sky and the far ground, for every pixel the world left free (drawn after the world at the
// far plane). Each such pixel's view ray is traced: to the ground, flat out to the world's rim
// and curving away beyond it (a paraboloid through the rim, so the two meet without a step), or
// else to the sky, whose gradient is measured from the horizon in the ray's own direction, so the
// horizon sinks and bends as the camera rises. The ground is lit and fogged as the mesh pass lights
// and fogs the world's ground disc: where the disc ends, or where the near plane cut it away,
// nothing shows.
const char* const kSkyVertexShader = R"(#version 300 es
precision highp float;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform float u_rows;
out vec3 v_dir;
void main() {
  // Two vertices per row, bottom to top of the screen.
  float row = float(gl_VertexID / 2);
  vec2 p = vec2(float(gl_VertexID % 2) * 2.0 - 1.0, row / u_rows * 2.0 - 1.0);
  // The view ray through this point, kept homogeneous so it interpolates linearly on screen.
  vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
  v_dir = far.xyz - u_cameraPos * far.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

namespace {

const char kSkyTrace[] = R"(#version 300 es
precision highp float;
in vec3 v_dir;
uniform vec3 u_top;
uniform vec3 u_horizon;  // also the fog colour
uniform vec3 u_ground;   // the ground's colour in this light
// The camera over the land: its x and z, its height over the flat ground and over the curved
// ground (whose crown, continued over the flat disc, stands above the disc: there negative).
uniform vec4 u_cam;
// The curve's slope under the camera (x, z: its position over the planet radius), the tan of the
// horizon's dip beyond that, and the flat radius squared.
uniform vec4 u_curve;
uniform vec4 u_air;      // fog start and end, the sky gradient's span (radians), the limb haze's depth
out vec4 o_color;

// The colour seen along the unit ray d; `above` is its angle over the horizon (below: negative).
vec3 trace(vec3 d, out float above) {
  float h = length(d.xz);
  vec2 u = h > 1e-6 ? d.xz / h : vec2(0.0, 1.0);
  float horizon = -dot(u_curve.xy, u) - u_curve.z;  // tan of its elevation
  above = atan(d.y - horizon * h, h + d.y * horizon);  // the ray's elevation less the horizon's
  float lift = u_cam.z, c = u_cam.w;
  float t = -1.0;
  if (d.y < 0.0 && lift > 0.0) {
    float onFlat = lift / -d.y;
    vec2 at = u_cam.xy + d.xz * onFlat;
    if (dot(at, at) <= u_curve.w) t = onFlat;
  }
  // Where the ray first goes down into the paraboloid, in a form that keeps its precision.
  float b = d.y + dot(u_curve.xy, d.xz);
  float disc = b * b - h * h * u_curve.z * u_curve.z;
  bool curved = false;
  vec2 far = vec2(0.0);
  if (c > 0.0 && b < 0.0 && disc >= 0.0) {
    float down = 2.0 * c / (sqrt(disc) - b);
    far = u_cam.xy + d.xz * down;
    if ((t < 0.0 || down < t) && dot(far, far) >= u_curve.w) {
      t = down;
      curved = true;
    }
  }
  if (t < 0.0) {
    float rise = smoothstep(0.0, u_air.z, max(above, 0.0));
    return mix(u_horizon, u_top, mix(rise, sqrt(rise), 0.6));  // quick out of the horizon's glow
  }
  float fog = smoothstep(u_air.x, u_air.y, t);
  // The far ground fades into the bright air along the horizon (from the rim outwards only).
  float limb = curved ? (1.0 - smoothstep(0.0, u_air.w, -above)) *
                        smoothstep(u_curve.w, u_curve.w * 1.5625, dot(far, far)) : 0.0;
  return mix(u_ground, u_horizon, max(fog, limb));
}
)";

const std::string kSkyDay = std::string(kSkyTrace) + R"(
void main() {
  float above;
  o_color = vec4(trace(normalize(v_dir), above), 1.0);
}
)";

// High up the sky darkens and stars come out over the horizon's glow.
const std::string kSkyNight = std::string(kSkyTrace) + R"(
uniform float u_stars;
float hash(vec3 p) {
  p = fract(p * vec3(0.1031, 0.1030, 0.0973));
  p += dot(p, p.yxz + 33.33);
  return fract((p.x + p.y) * p.z);
}
void main() {
  vec3 dir = normalize(v_dir);
  float above;
  vec3 c = trace(dir, above);
  vec3 p = dir * 90.0;
  float h = hash(floor(p));
  float d = length(fract(p) - 0.5);
  float s = step(0.93, h) * (1.0 - smoothstep(0.03, 0.12, d)) * u_stars * smoothstep(0.03, 0.3, above);
  o_color = vec4(c + vec3(s) * (0.6 + 0.4 * fract(h * 17.0)), 1.0);
}
)";

}  // namespace

const char* const kSkyFragmentShader = kSkyDay.c_str();
const char* const kSkyStarsFragmentShader = kSkyNight.c_str();

// Lit per vertex: a hemisphere ambient, one warm sun, a little specular and rim light; fogged
// into the horizon colour per pixel so distant hills melt into the sky. Per-vertex lighting
// keeps the fragment work small, which matters on software rasterisers; the primitives are
// round enough for it.
const char* const kMeshVertexShader = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec3 i_normal0;
layout(location = 7) in vec3 i_normal1;
layout(location = 8) in vec3 i_normal2;
layout(location = 9) in vec4 i_color;
layout(location = 10) in vec2 i_params;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
out vec4 v_color;
out vec3 v_world;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  vec3 base = i_color.rgb;
  vec3 toEye = u_cameraPos - world.xyz;
  float dist = length(toEye);
  vec3 c = base;
  if (i_params.y < 0.5) {
    vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) * a_normal);
    vec3 v = toEye / max(dist, 1e-6);
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    float ndl = dot(n, u_sunDir);
    float diffuse = max(ndl, 0.0) * 0.8 + 0.2 * max(ndl * 0.5 + 0.5, 0.0);
    vec3 h = normalize(u_sunDir + v);
    float s = i_params.x;
    float shine = pow(max(dot(n, h), 0.0), mix(8.0, 60.0, s)) * s * 0.5 * step(0.0, ndl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18 * clamp(s * 4.0, 0.0, 1.0);
    c = base * (ambient + u_sunColor * diffuse) + u_sunColor * shine + u_skyAmbient * rim;
  }
  v_color = vec4(c, i_color.a);
  v_world = world.xyz;
  // i_params.y: 0 lit, 1 unlit, 2 placed straight in clip space (the UI's occluders).
  gl_Position = i_params.y > 1.5 ? world : u_viewProj * world;
}
)";

// Fog per pixel: the ground's triangles reach the horizon, too far apart to fog per vertex.
const char* const kMeshFragmentShader = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fog;  // start, end distance
out vec4 o_color;
void main() {
  float fog = smoothstep(u_fog.x, u_fog.y, length(v_world - u_cameraPos));
  o_color = vec4(mix(v_color.rgb, u_fogColor, fog), v_color.a);
}
)";

const char* const kUiVertexShader = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_half;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
layout(location = 5) in vec4 a_outline;
layout(location = 6) in vec4 a_params;
layout(location = 7) in vec4 a_extra;
uniform vec2 u_viewport;
out vec2 v_local;
out vec2 v_half;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_outline;
out vec4 v_params;
out vec4 v_extra;
void main() {
  v_local = a_local;
  v_half = a_half;
  v_uv = a_uv;
  v_color = a_color;
  v_outline = a_outline;
  v_params = a_params;
  v_extra = a_extra;
  gl_Position = vec4(a_pos / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The UI fragment programs share the vertex layout. They stay free of branches on purpose:
// software rasterisers run both sides of a branch, so plain shapes, sprites and glyphs each get
// their own program (and radial gauges a variant) rather than one program that switches.
// params: x corner radius (px), y outline width (px; atlas texels for glyphs), z 1 = shadow,
// w edge softness (px). extra: x radial fill amount, y glyph edge sharpness, z grey-out amount.
#define LIFTER_UI_COMMON \
  "#version 300 es\n" \
  "precision highp float;\n" \
  "in vec2 v_local;\n" \
  "in vec2 v_half;\n" \
  "in vec2 v_uv;\n" \
  "in vec4 v_color;\n" \
  "in vec4 v_outline;\n" \
  "in vec4 v_params;\n" \
  "in vec4 v_extra;\n" \
  "out vec4 o_color;\n" \
  "vec4 greyed(vec4 c) {\n" \
  "  float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n" \
  "  return vec4(mix(c.rgb, vec3(l * 0.8 + 0.12 * c.a), v_extra.z), c.a);\n" \
  "}\n"

namespace {

const char* const kUiWhole = "#define RADIAL_CLIP\n";
// Radial fill: clockwise from twelve o'clock.
const char* const kUiRadial =
    "#define RADIAL_CLIP float a = atan(v_local.x, v_local.y); "
    "if ((a < 0.0 ? a + 6.2831853 : a) / 6.2831853 > v_extra.x) discard;\n";

// Rounded rectangles (with outline) and soft shadows, from the signed distance to the shape.
const char* const kUiShapeBody = R"(
float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  RADIAL_CLIP
  vec4 fill = vec4(v_color.rgb * v_color.a, v_color.a);
  vec4 line = vec4(v_outline.rgb * v_outline.a, v_outline.a);
  float d = roundBox(v_local, v_half, v_params.x);
  float soft = max(v_params.w, 0.6);
  float cover = 1.0 - smoothstep(-soft, soft, d);
  cover = mix(cover, cover * cover, v_params.z);
  float inner = 1.0 - smoothstep(-0.6, 0.6, d + v_params.y);
  vec4 c = mix(fill, mix(line, fill, inner), step(0.001, v_params.y));
  o_color = greyed(c * cover);
}
)";

const char* const kUiSpriteBody = R"(
uniform sampler2D u_sprites;
void main() {
  RADIAL_CLIP
  o_color = greyed(texture(u_sprites, v_uv) * vec4(v_color.rgb * v_color.a, v_color.a));
}
)";

}  // namespace

const char* const kUiTextFragmentShader = LIFTER_UI_COMMON R"(
uniform sampler2D u_font;
void main() {
  vec4 fill = vec4(v_color.rgb * v_color.a, v_color.a);
  float cov = clamp((texture(u_font, v_uv).r - 0.5) * v_extra.y + 0.5, 0.0, 1.0);
  o_color = greyed(fill * cov);
}
)";

// Outlined text: the glyph grown by sampling around it.
const char* const kUiOutlinedTextFragmentShader = LIFTER_UI_COMMON R"(
uniform sampler2D u_font;
uniform vec2 u_fontTexel;
void main() {
  vec4 fill = vec4(v_color.rgb * v_color.a, v_color.a);
  vec4 line = vec4(v_outline.rgb * v_outline.a, v_outline.a);
  float cov = clamp((texture(u_font, v_uv).r - 0.5) * v_extra.y + 0.5, 0.0, 1.0);
  vec2 r = u_fontTexel * v_params.y;
  float o = texture(u_font, v_uv + vec2(r.x, 0.0)).r;
  o = max(o, texture(u_font, v_uv - vec2(r.x, 0.0)).r);
  o = max(o, texture(u_font, v_uv + vec2(0.0, r.y)).r);
  o = max(o, texture(u_font, v_uv - vec2(0.0, r.y)).r);
  o = max(o, texture(u_font, v_uv + r * 0.7071).r);
  o = max(o, texture(u_font, v_uv - r * 0.7071).r);
  o = max(o, texture(u_font, v_uv + vec2(r.x, -r.y) * 0.7071).r);
  o = max(o, texture(u_font, v_uv + vec2(-r.x, r.y) * 0.7071).r);
  o = clamp(o * 1.5, 0.0, 1.0);
  o_color = greyed(fill * cov + line * o * (1.0 - cov));
}
)";

std::string UiFragmentSource(UiProgram program) {
  const std::string common = LIFTER_UI_COMMON;
  switch (program) {
    case UiProgram::Shape: return common + kUiWhole + kUiShapeBody;
    case UiProgram::Sprite: return common + kUiWhole + kUiSpriteBody;
    case UiProgram::RadialShape: return common + kUiRadial + kUiShapeBody;
    case UiProgram::RadialSprite: return common + kUiRadial + kUiSpriteBody;
    case UiProgram::Text: return kUiTextFragmentShader;
    case UiProgram::OutlinedText: return kUiOutlinedTextFragmentShader;
  }
  return kUiTextFragmentShader;
}

#undef LIFTER_UI_COMMON

}  // namespace gl
