/*
 * Draws a scene's meshes with one instanced program. Init builds the shared buffers once; each
 * Draw culls the renderers, sorts the survivors into buckets that share mesh and winding, and
 * packs occluders, solid meshes and see-through meshes, in that order, into one instance buffer.
 * The draw calls then walk that buffer in the same order by running offset, so packing and drawing
 * must change together. GL state is set per group and put back at the end for the passes that
 * follow.
 */
#include "platform/gl/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "platform/gl/Meshes.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/UiBatch.h"

namespace gl {
namespace {

// Radius of each primitive's bounding sphere at unit scale (see Meshes.h for the sizes).
constexpr float kBoundingRadius[MeshPass::kPrimitives] = {0.8661f, 0.5f, 1.1181f, 1.0f, 0.7072f, 7.0711f};

// Six planes taken from a view-projection matrix, normals pointing inwards. The test is
// conservative: a sphere is dropped only when it lies wholly behind one plane, so one near a
// corner may be kept though it is out of view.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // glm indexes by column first, so these gather the matrix's rows. A point is inside when -w <=
    // x <= w in clip space, which is why each plane is the w row plus or minus another row.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      // Dividing by the normal's length turns the plane equation into a distance in world units,
      // which Sees can compare with a radius. A zero normal is left as it is to avoid dividing by
      // zero.
      const float len = glm::length(glm::vec3(p[i]));
      planes[i] = len > 0 ? p[i] / len : p[i];
    }
  }
  bool Sees(glm::vec3 c, float r) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

}  // namespace

void MeshPass::StartProgram() {
  // The gl:: is needed, as the plain name would find this method itself. A program already begun
  // is kept, so Init can call this whether or not it was called earlier.
  if (!program_) program_ = gl::StartProgram(kMeshVertexShader, kMeshFragmentShader);
}

bool MeshPass::Init(std::string* error) {
  StartProgram();
  program_ = FinishProgram(program_, "mesh", error);
  if (!program_) return false;
  uViewProj_ = glGetUniformLocation(program_, "u_viewProj");
  uCameraPos_ = glGetUniformLocation(program_, "u_cameraPos");
  uSunDir_ = glGetUniformLocation(program_, "u_sunDir");
  uSunColor_ = glGetUniformLocation(program_, "u_sunColor");
  uSkyAmbient_ = glGetUniformLocation(program_, "u_skyAmbient");
  uGroundAmbient_ = glGetUniformLocation(program_, "u_groundAmbient");
  uFogColor_ = glGetUniformLocation(program_, "u_fogColor");
  uFog_ = glGetUniformLocation(program_, "u_fog");
  glGenBuffers(1, &instanceVbo_);
  // Slot s holds primitive s / 2, with the odd slot built as the coarse variant. DrawRun relies on
  // this layout when it takes bucket / 2 as the slot.
  for (int s = 0; s < kPrimitives * 2; ++s) {
    const MeshData data = BuildMesh(static_cast<engine::Primitive>(s / 2), s % 2 == 1);
    GpuMesh& m = meshes_[s];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(float)), data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(mesh_attr::kPosition);
    glVertexAttribPointer(mesh_attr::kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(mesh_attr::kNormal);
    glVertexAttribPointer(mesh_attr::kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // The vertex array records this binding, so it must be bound before the index buffer is;
    // DrawRun then binds only the vertex array to get its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = GLsizei(data.indices.size());
    // Per-instance attributes advance once per instance. Their pointers are left to DrawRun, since
    // they depend on where a run starts. The loop needs the locations from kModel0 to kParams to
    // be consecutive.
    for (GLuint a = mesh_attr::kModel0; a <= mesh_attr::kParams; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(0);
  return true;
}

void MeshPass::Destroy() {
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    // Clearing the names makes a second Destroy harmless; the zeroed capacity below makes a later
    // Upload allocate storage for a new buffer.
    m = GpuMesh{};
  }
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (program_) glDeleteProgram(program_);
  instanceVbo_ = program_ = 0;
  instanceCapacity_ = 0;
}

void MeshPass::Upload(const std::vector<Instance>& all) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t bytes = all.size() * sizeof(Instance);
  if (all.size() > instanceCapacity_) {
    // Grows to twice the need, at least 256, and never shrinks: 100 instances reserve 256, 300
    // reserve 600. Small rises in the count then need no new storage.
    instanceCapacity_ = std::max<std::size_t>(all.size() * 2, 256);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), all.data());
}

// Draws `count` consecutive instances starting at `first` in the uploaded buffer. The bucket
// number carries shape, coarseness and mirroring: bucket 11 is shape 2 (11 / 4), mirrored (11 % 2)
// and mesh slot 5 (11 / 2), the coarse build of that shape.
void MeshPass::DrawRun(int bucket, std::size_t first, std::size_t count) {
  if (!count) return;
  const int shape = bucket / 4;
  const bool mirrored = bucket % 2 == 1;
  const GpuMesh& m = meshes_[bucket / 2];
  if (static_cast<engine::Primitive>(shape) == engine::Primitive::Plane) {
    glDisable(GL_CULL_FACE);  // a plane is seen from both sides
  } else {
    glEnable(GL_CULL_FACE);
    // A mirroring transform reverses the triangles' winding; without the switch, culling would
    // remove the outer faces and show the inner ones.
    glFrontFace(mirrored ? GL_CW : GL_CCW);
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(Instance);
  // OpenGL ES 3.0 has no instanced draw with a base instance, so the start of the run goes into
  // the attribute pointers instead.
  const auto at = [&](std::size_t offset) {
    return reinterpret_cast<const void*>(first * sizeof(Instance) + offset);
  };
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(mesh_attr::kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + std::size_t(c) * 4 * sizeof(float)));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(mesh_attr::kNormal0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normal) + std::size_t(c) * 3 * sizeof(float)));
  glVertexAttribPointer(mesh_attr::kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(mesh_attr::kParams, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, params)));
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
}

namespace {

// The two states the pass draws in: solid surfaces writing depth, then the see-through ones
// blended over them without writing it.
void SolidState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The occluders write depth only: the colour under opaque UI is never seen.
void OccluderState() {
  SolidState();
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

// Depth test and colour mask are not set here, so SolidState must have run before. Alpha has its
// own source factor so that coverage adds up: 0.5 over an opaque 1 stays 1, where the colour
// factors would give 0.75.
void SeeThroughState() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

// What the other passes expect to find.
void RestoreState() {
  // Depth clears obey this mask, so leaving it off would stop a later clear from working. The
  // colour mask is not restored here: after OccluderState, SolidState must come first.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

}  // namespace

// Makes one draw in each of the three states, so that whatever the driver builds on first use of a
// combination is built before a real frame needs it. Needs Init to have succeeded.
void MeshPass::WarmUp() {
  upload_.assign(1, Instance{});  // a zero transform: every vertex at one point
  Upload(upload_);
  OccluderState();
  glUseProgram(program_);
  DrawRun(0, 0, 1);
  SolidState();
  DrawRun(0, 0, 1);
  SeeThroughState();
  DrawRun(0, 0, 1);
  RestoreState();
}

// Returns how many meshes were queued after culling; occluders are not counted.
std::size_t MeshPass::Draw(engine::Scene& scene, const glm::mat4& viewProj, glm::vec3 cameraPos, float farClip,
                           float pixelsPerUnit, const Atmosphere& a, const std::vector<UiRectPx>& occluders,
                           int fbW, int fbH) {
  constexpr float kCoarseBelowPixels = 28.0f;  // bounding radius on screen
  for (auto& v : byBucket_) v.clear();
  seeThrough_.clear();
  std::size_t drawn = 0;
  const Frustum frustum(viewProj);
  for (engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>()) {
    if (!r->enabled() || r->color.a <= 0.0f) continue;
    // Keeps an out-of-range shape from indexing past the radius table and the mesh slots.
    const int shape = std::clamp(static_cast<int>(r->shape), 0, kPrimitives - 1);
    const glm::mat4 model = r->object()->transform.LocalToWorldMatrix();
    const glm::mat3 m3(model);
    const glm::vec3 centre(model[3]);
    // The longest transformed axis scales the bounding radius: axis lengths 1, 3 and 2 with radius
    // 0.5 give a reach of 1.5.
    const float reach = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])}) * kBoundingRadius[shape];
    if (!frustum.Sees(centre, reach)) continue;
    const float det = glm::determinant(m3);
    if (!std::isfinite(det) || std::fabs(det) < 1e-18f) continue;  // squashed flat: nothing to see
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling. The
    // determinant check above must come first, as a flat matrix has no inverse.
    const glm::mat3 normal = glm::transpose(glm::inverse(m3));
    Instance in;
    std::memcpy(in.model, glm::value_ptr(model), sizeof(in.model));
    std::memcpy(in.normal, glm::value_ptr(normal), sizeof(in.normal));
    std::memcpy(in.color, glm::value_ptr(r->color), sizeof(in.color));
    in.params[0] = std::clamp(r->shininess, 0.0f, 1.0f);
    in.params[1] = r->unlit ? 1.0f : 0.0f;
    // Nearest surface first: what it hides is then rejected by the depth test before shading.
    const float centreDistance = glm::length(centre - cameraPos);
    const float depth = std::max(centreDistance - reach, 0.0f);
    // Compares the projected radius with the limit without dividing by distance. With 1000 pixels
    // per unit and a reach of 0.5, a mesh 20 away covers 25 pixels and is coarse; 10 away it
    // covers 50 and is fine.
    const bool coarse = reach * pixelsPerUnit < kCoarseBelowPixels * std::max(centreDistance, 1e-3f);
    const int bucket = Bucket(shape, coarse, det < 0);
    if (r->color.a < 0.999f)
      seeThrough_.push_back({centreDistance, bucket, in});
    else
      byBucket_[bucket].push_back({depth, bucket, in});
    ++drawn;
  }
  // Blending depends on order, so these go farthest first by centre distance, across all buckets.
  std::sort(seeThrough_.begin(), seeThrough_.end(), [](const Queued& x, const Queued& y) { return x.depth > y.depth; });
  upload_.clear();
  // The occluders are planes drawn straight in clip space (the vertex shader's third kind) by the
  // mesh program, depth only: the driver's code for them is the solid meshes' less their colour,
  // smaller and quicker to build than what it builds for a scissored depth clear.
  const int plane = static_cast<int>(engine::Primitive::Plane);
  const float toX = 2.0f / float(std::max(fbW, 1)), toY = 2.0f / float(std::max(fbH, 1));
  for (const UiRectPx& r : occluders) {
    // The plane's edges go on the edges of the pixels it covers, so that no centre lies on one.
    const glm::vec2 first(r.FirstPixel()), end(r.EndPixel());
    const float x0 = first.x, y0 = first.y, x1 = end.x, y1 = end.y;
    if (x1 <= x0 || y1 <= y0) continue;
    // The plane's x and z run over [-5, 5]: onto the rectangle, at the near plane.
    Instance in{};
    // Worked case: a framebuffer 800 wide and a rectangle from x 200 to 600 give toX 0.0025, a
    // scale of 0.1 and a centre of 0, so the plane's -5 to 5 lands on -0.5 to 0.5 in clip space.
    // Element 9 sends the plane's z to clip y.
    in.model[0] = (x1 - x0) * toX / 10.0f;
    in.model[9] = (y1 - y0) * toY / 10.0f;
    in.model[12] = 0.5f * (x0 + x1) * toX - 1.0f;
    in.model[13] = 0.5f * (y0 + y1) * toY - 1.0f;
    in.model[14] = -1.0f;
    in.model[15] = 1.0f;
    in.normal[4] = 1.0f;
    in.color[3] = 1.0f;
    in.params[1] = 2.0f;
    upload_.push_back(in);
  }
  // Marks where the solid instances begin, as the occluders lie at the front of the buffer.
  const std::size_t occluderCount = upload_.size();
  for (auto& v : byBucket_) {
    std::sort(v.begin(), v.end(), [](const Queued& x, const Queued& y) { return x.depth < y.depth; });
    for (auto& q : v) upload_.push_back(q.instance);
  }
  for (auto& c : seeThrough_) upload_.push_back(c.instance);
  Upload(upload_);

  SolidState();
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(uCameraPos_, 1, glm::value_ptr(cameraPos));
  glUniform3fv(uSunDir_, 1, glm::value_ptr(a.sunDir));
  glUniform3fv(uSunColor_, 1, glm::value_ptr(a.sunColor));
  glUniform3fv(uSkyAmbient_, 1, glm::value_ptr(a.skyAmbient));
  glUniform3fv(uGroundAmbient_, 1, glm::value_ptr(a.groundAmbient));
  glUniform3fv(uFogColor_, 1, glm::value_ptr(a.horizon));
  const glm::vec2 fog = FogRange(farClip);
  glUniform2f(uFog_, fog.x, fog.y);
  // Occluders go first so that their near-plane depth rejects the meshes behind them before
  // shading.
  OccluderState();
  DrawRun(Bucket(plane, false, false), 0, occluderCount);
  SolidState();
  std::size_t first = occluderCount;
  for (int b = 0; b < kBuckets; ++b) {
    DrawRun(b, first, byBucket_[b].size());
    first += byBucket_[b].size();
  }
  if (!seeThrough_.empty()) {
    SeeThroughState();
    // Back to front; neighbours of the same primitive share one call.
    std::size_t i = 0;
    // Only neighbours are merged, because joining separated ones would break the depth order:
    // buckets 4, 4, 7, 4 make three calls. Instances within a call are blended in buffer order.
    while (i < seeThrough_.size()) {
      std::size_t j = i + 1;
      while (j < seeThrough_.size() && seeThrough_[j].bucket == seeThrough_[i].bucket) ++j;
      DrawRun(seeThrough_[i].bucket, first + i, j - i);
      i = j;
    }
  }
  RestoreState();
  return drawn;
}

}  // namespace gl
