#include "platform/gl/Shaders.h"

#include <vector>

namespace gl {
namespace {

GLuint Compile(GLenum type, const char* source, const char* name, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(std::size_t(len > 1 ? len : 1), '\0');
  glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
  if (error)
    *error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
             " shader does not compile: " + log.data();
  glDeleteShader(s);
  return 0;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                    std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  GLint len = 0;
  glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(std::size_t(len > 1 ? len : 1), '\0');
  glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
  if (error) *error = std::string(name) + " program does not link: " + log.data();
  glDeleteProgram(p);
  return 0;
}

// The sky: a gradient by the elevation of the view ray, so the horizon stays where the world's
// horizon is whatever the camera's pitch.
const char* const kSkyVertexShader = R"(#version 300 es
precision highp float;
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform float u_stars;
out vec4 o_color;
float hash(vec3 p) {
  p = fract(p * vec3(0.1031, 0.1030, 0.0973));
  p += dot(p, p.yxz + 33.33);
  return fract((p.x + p.y) * p.z);
}
void main() {
  vec4 a = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
  vec4 b = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float e = dir.y;
  vec3 c = e > 0.0 ? mix(u_horizon, u_top, pow(smoothstep(0.0, 0.75, e), 0.7))
                   : mix(u_horizon, u_ground, smoothstep(0.0, 0.25, -e));
  if (u_stars > 0.0 && e > 0.05) {
    vec3 p = dir * 90.0;
    vec3 cell = floor(p);
    float h = hash(cell);
    if (h > 0.93) {
      float d = length(fract(p) - 0.5);
      float s = (1.0 - smoothstep(0.03, 0.12, d)) * u_stars * smoothstep(0.05, 0.3, e);
      c += vec3(s) * (0.6 + 0.4 * fract(h * 17.0));
    }
  }
  o_color = vec4(c, 1.0);
}
)";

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
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_params;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
  v_color = i_color;
  v_params = i_params;
  gl_Position = u_viewProj * world;
}
)";

// Hemisphere ambient + one warm sun + a little specular and rim, fogged into the horizon
// colour so distant hills melt into the sky.
const char* const kMeshFragmentShader = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_params;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_fogColor;
uniform vec2 u_fog;  // start, end distance
out vec4 o_color;
void main() {
  vec3 base = v_color.rgb;
  vec3 c;
  float dist = length(u_cameraPos - v_world);
  if (v_params.y > 0.5) {
    c = base;
  } else {
    vec3 n = normalize(v_normal);
    vec3 v = normalize(u_cameraPos - v_world);
    float hemi = n.y * 0.5 + 0.5;
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, hemi);
    float ndl = max(dot(n, u_sunDir), 0.0);
    float wrap = ndl * 0.8 + 0.2 * max(dot(n, u_sunDir) * 0.5 + 0.5, 0.0);
    vec3 h = normalize(u_sunDir + v);
    float s = v_params.x;
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 80.0, s)) * s * 0.6 * step(0.0, ndl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    c = base * (ambient + u_sunColor * wrap) + u_sunColor * spec + u_skyAmbient * rim;
  }
  float fog = smoothstep(u_fog.x, u_fog.y, dist);
  o_color = vec4(mix(c, u_fogColor, fog), v_color.a);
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

// params: x corner radius (px), y outline width (px; texels for glyphs), z mode, w softness.
// extra: x radial fill amount (1 = whole), y glyph edge sharpness, z grey-out amount.
const char* const kUiFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_local;
in vec2 v_half;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_outline;
in vec4 v_params;
in vec4 v_extra;
uniform sampler2D u_sprites;
uniform sampler2D u_font;
uniform vec2 u_fontTexel;
out vec4 o_color;

float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  float mode = v_params.z;
  if (v_extra.x < 0.999) {
    // Radial fill: clockwise from twelve o'clock.
    float a = atan(v_local.x, v_local.y);
    float f = (a < 0.0 ? a + 6.2831853 : a) / 6.2831853;
    if (f > v_extra.x) discard;
  }
  vec4 fill = vec4(v_color.rgb * v_color.a, v_color.a);
  vec4 result;
  vec4 line = vec4(v_outline.rgb * v_outline.a, v_outline.a);
  if (mode < 0.5) {
    float d = roundBox(v_local, v_half, v_params.x);
    float aa = 0.6;  // local coordinates are pixels
    float cover = 1.0 - smoothstep(-aa, aa, d);
    vec4 c = fill;
    if (v_params.y > 0.0) {
      float inner = 1.0 - smoothstep(-aa, aa, d + v_params.y);
      c = mix(line, fill, inner);
    }
    result = c * cover;
  } else if (mode < 1.5) {
    float d = roundBox(v_local, v_half, v_params.x);
    float cover = 1.0 - smoothstep(-v_params.w, v_params.w, d);
    result = fill * cover * cover;
  } else if (mode < 2.5) {
    result = texture(u_sprites, v_uv) * fill;
  } else {
    float sharp = v_extra.y;
    float cov = texture(u_font, v_uv).r;
    cov = clamp((cov - 0.5) * sharp + 0.5, 0.0, 1.0);
    vec4 c = fill * cov;
    if (v_params.y > 0.0) {
      vec2 r = u_fontTexel * v_params.y;
      float o = 0.0;
      o = max(o, texture(u_font, v_uv + vec2(r.x, 0.0)).r);
      o = max(o, texture(u_font, v_uv - vec2(r.x, 0.0)).r);
      o = max(o, texture(u_font, v_uv + vec2(0.0, r.y)).r);
      o = max(o, texture(u_font, v_uv - vec2(0.0, r.y)).r);
      o = max(o, texture(u_font, v_uv + r * 0.7071).r);
      o = max(o, texture(u_font, v_uv - r * 0.7071).r);
      o = max(o, texture(u_font, v_uv + vec2(r.x, -r.y) * 0.7071).r);
      o = max(o, texture(u_font, v_uv + vec2(-r.x, r.y) * 0.7071).r);
      o = clamp(o * 1.5, 0.0, 1.0);
      c = c + line * o * (1.0 - cov);
    }
    result = c;
  }
  // Greyed-out controls: desaturate and lighten what was drawn.
  float grey = v_extra.z;
  if (grey > 0.0) {
    float l = dot(result.rgb, vec3(0.299, 0.587, 0.114));
    result.rgb = mix(result.rgb, vec3(l * 0.8 + 0.12 * result.a), grey);
  }
  o_color = result;
}
)";

}  // namespace gl
