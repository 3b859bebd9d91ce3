/*
 * Builds the vertex and index lists of the primitive shapes in plain memory, with no GL calls.
 * BuildMesh picks a shape function and its segment count; each of those fills a local Builder and
 * returns its mesh. Round shapes sweep a profile about y with Lathe, and Disc closes their flat
 * ends. Triangles wind counter-clockwise seen from outside (from above for the plane), which
 * back-face culling depends on.
 */
#include "platform/gl/Meshes.h"

#include <array>
#include <cmath>

namespace gl {
namespace {

constexpr float kPi = 3.14159265358979f;

// Indices are 16-bit, so a mesh can address at most 65536 vertices; the largest built here, the
// fine capsule, has 12 rings of 19, or 228.
struct Builder {
  MeshData m;
  uint16_t Vertex(float x, float y, float z, float nx, float ny, float nz) {
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Callers may pass normals of any length, as the cone does; a zero normal stays zero instead
    // of being divided by zero.
    if (len > 0) nx /= len, ny /= len, nz /= len;
    m.vertices.insert(m.vertices.end(), {x, y, z, nx, ny, nz});
    return static_cast<uint16_t>(m.vertexCount() - 1);
  }
  void Tri(uint16_t a, uint16_t b, uint16_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
};

MeshData Cube() {
  Builder b;
  // Each face: normal, and two axes spanning it (u x v = normal, counter-clockwise from outside).
  const float faces[6][9] = {
      {1, 0, 0, 0, 0, -1, 0, 1, 0},  {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},
      {0, -1, 0, 1, 0, 0, 0, 0, 1},  {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0}};
  for (const auto& f : faces) {
    // Four vertices of its own per face, 24 in all: a corner shared between faces could hold only
    // one normal, and the edges would shade as if rounded.
    uint16_t idx[4];
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      const float u = corners[i][0] * 0.5f, v = corners[i][1] * 0.5f;
      idx[i] = b.Vertex(f[0] * 0.5f + f[3] * u + f[6] * v, f[1] * 0.5f + f[4] * u + f[7] * v,
                        f[2] * 0.5f + f[5] * u + f[8] * v, f[0], f[1], f[2]);
    }
    b.Quad(idx[0], idx[1], idx[2], idx[3]);
  }
  return b.m;
}

// A surface of revolution about y: `profile` gives (radius, y, normal r, normal y) per ring.
void Lathe(Builder& b, const std::vector<std::array<float, 4>>& profile, int segments) {
  const uint16_t first = static_cast<uint16_t>(b.m.vertexCount());
  for (const auto& p : profile) {
    // The last vertex repeats the first one's position, so a ring has segments + 1 vertices and
    // the quads below need no wrap-around.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * float(s) / float(segments);
      const float c = std::cos(a), sn = std::sin(a);
      b.Vertex(p[0] * c, p[1], p[0] * sn, p[2] * c, p[3], p[2] * sn);
    }
  }
  const int row = segments + 1;
  for (std::size_t r = 0; r + 1 < profile.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      // Where a ring has radius 0, as at a pole, one triangle of each quad has no area and draws
      // nothing.
      const uint16_t a = static_cast<uint16_t>(first + r * row + s);
      const uint16_t c = static_cast<uint16_t>(a + row);
      // Rings go downwards in y; wind counter-clockwise seen from outside.
      b.Quad(a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(c + 1), c);
    }
}

void Disc(Builder& b, float y, float radius, float ny, int segments) {
  const uint16_t centre = b.Vertex(0, y, 0, 0, ny, 0);
  const uint16_t first = static_cast<uint16_t>(b.m.vertexCount());
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * float(s) / float(segments);
    b.Vertex(radius * std::cos(a), y, radius * std::sin(a), 0, ny, 0);
  }
  for (int s = 0; s < segments; ++s) {
    const uint16_t p = static_cast<uint16_t>(first + s), q = static_cast<uint16_t>(first + s + 1);
    // Angles grow from +x towards +z, clockwise seen from above, so an upward disc takes q before
    // p.
    if (ny > 0)
      b.Tri(centre, q, p);
    else
      b.Tri(centre, p, q);
  }
}

// `d` is the detail: segments around (and twice the rings from pole to pole of a sphere).
MeshData Sphere(int d) {
  Builder b;
  std::vector<std::array<float, 4>> profile;
  // Bands between the poles: d = 18 gives 10, hence 11 rings of vertices.
  const int rings = d / 2 + 1;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * float(r) / float(rings);  // 0 at the top
    const float y = std::cos(phi), rad = std::sin(phi);
    profile.push_back({rad * 0.5f, y * 0.5f, rad, y});
  }
  Lathe(b, profile, d);
  return b.m;
}

MeshData Cylinder(int d) {
  Builder b;
  Lathe(b, {{{0.5f, 1.0f, 1, 0}}, {{0.5f, -1.0f, 1, 0}}}, d);
  Disc(b, 1.0f, 0.5f, 1, d);
  Disc(b, -1.0f, 0.5f, -1, d);
  return b.m;
}

MeshData Capsule(int d) {
  Builder b;
  std::vector<std::array<float, 4>> profile;
  const int cap = d / 4 + 1;
  for (int r = 0; r <= cap; ++r) {  // upper hemisphere, centre y = 0.5
    const float phi = 0.5f * kPi * float(r) / float(cap);
    profile.push_back({0.5f * std::sin(phi), 0.5f + 0.5f * std::cos(phi), std::sin(phi), std::cos(phi)});
  }
  // The equator is emitted twice, at y = 0.5 and y = -0.5 with the same radius and normal; Lathe
  // joins the two rings into the straight side.
  for (int r = 0; r <= cap; ++r) {  // lower hemisphere, centre y = -0.5
    const float phi = 0.5f * kPi + 0.5f * kPi * float(r) / float(cap);
    profile.push_back({0.5f * std::sin(phi), -0.5f + 0.5f * std::cos(phi), std::sin(phi), std::cos(phi)});
  }
  Lathe(b, profile, d);
  return b.m;
}

MeshData Cone(int d) {
  Builder b;
  // Side normals lean up by the slope (radius 0.5 over height 1).
  const float nr = 1.0f, ny = 0.5f;
  // The apex is a ring of coincident points, each with its own side normal, so the shading still
  // turns around the tip.
  Lathe(b, {{{0.0f, 0.5f, nr, ny}}, {{0.5f, -0.5f, nr, ny}}}, d);
  Disc(b, -0.5f, 0.5f, -1, d);
  return b.m;
}

MeshData Plane() {
  Builder b;
  const uint16_t a = b.Vertex(-5, 0, -5, 0, 1, 0), c = b.Vertex(5, 0, -5, 0, 1, 0);
  const uint16_t d = b.Vertex(5, 0, 5, 0, 1, 0), e = b.Vertex(-5, 0, 5, 0, 1, 0);
  b.Quad(a, e, d, c);
  return b.m;
}

}  // namespace

MeshData BuildMesh(engine::Primitive shape, bool coarse) {
  const int d = coarse ? 8 : 18;
  switch (shape) {
    case engine::Primitive::Cube: return Cube();
    case engine::Primitive::Sphere: return Sphere(d);
    case engine::Primitive::Cylinder: return Cylinder(coarse ? 8 : 20);
    case engine::Primitive::Capsule: return Capsule(d);
    case engine::Primitive::Cone: return Cone(coarse ? 8 : 20);
    case engine::Primitive::Plane: return Plane();
  }
  // A value outside the cases above still yields a drawable mesh.
  return Cube();
}

}  // namespace gl
