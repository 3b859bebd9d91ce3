/*
 * Hides renderer groups by testing their bounds against the camera's view volume; whether one
 * object covers another plays no part. Groups arrive through Register, and WaitForCamera supplies
 * the camera and sets initialized, without which LateUpdate does nothing. LateUpdate then compares
 * the camera's pose with the last one checked and calls CullNow, which runs Test on each group. A
 * change of camera pose triggers a full pass, not the movement of a group; CullNow can be called
 * directly to force one.
 */
#include "components/effects/OcclusionCuller.h"

#include <algorithm>

#include "components/effects/OcclusionCulledRenderer.h"
#include "components/effects/RendererBounds.h"
#include "engine/Object.h"
#include "engine/Scene.h"

engine::Ref<OcclusionCuller> OcclusionCuller::mInstance;

OcclusionCuller* OcclusionCuller::Instance() {
  // Once the cached culler is gone the reference reads as null, and the current scene is searched
  // again.
  if (OcclusionCuller* c = mInstance.get()) return c;
  engine::Scene* scene = engine::Scene::Current();
  OcclusionCuller* found = scene ? scene->FindObjectOfType<OcclusionCuller>(true) : nullptr;
  mInstance = found;
  return found;
}

void OcclusionCuller::Awake() {
  // The first culler to wake keeps the slot; a later one does not replace it while it lives.
  if (!mInstance) mInstance = this;
  StartCoroutine(WaitForCamera());
}

engine::Routine OcclusionCuller::WaitForCamera() {
  engine::Ref<OcclusionCuller> self(this);
  // The reference is checked again after each wait, in case the culler was destroyed in between.
  while (self && !self->mainCamera) {
    if (engine::Camera* cam = engine::Camera::main()) {
      self->mainCamera = cam;
      break;
    }
    co_await engine::NextFrame();
  }
  if (self) self->initialized = true;
}

void OcclusionCuller::Register(OcclusionCulledRenderer* pGroup) {
  if (!pGroup) return;
  for (auto& g : culledRenderers)
    if (g.get() == pGroup) return;
  culledRenderers.emplace_back(pGroup);
  // Without a camera, or while disabled, the group is left as it is; the first pass after start-up
  // or re-enabling covers it.
  if (initialized && mainCamera && isActiveAndEnabled()) {
    const bool seen = Test(pGroup, mainCamera->ProjectionMatrix() * mainCamera->ViewMatrix());
    pGroup->SetVisible(seen);
  }
}

void OcclusionCuller::UnRegister(OcclusionCulledRenderer* pGroup) {
  culledRenderers.erase(std::remove_if(culledRenderers.begin(), culledRenderers.end(),
                                       [pGroup](const engine::Ref<OcclusionCulledRenderer>& g) {
                                         return !g || g.get() == pGroup;
                                       }),
                        culledRenderers.end());
}

// One renderer in view is enough to show the whole group. A group with no live renderers counts as
// out of view.
bool OcclusionCuller::Test(OcclusionCulledRenderer* pGroup, const glm::mat4& viewProjection) const {
  const ViewFrustum view(viewProjection);
  for (auto& r : pGroup->renderers)
    if (engine::MeshRenderer* m = r.get(); m && view.Intersects(BoundsOf(*m))) return true;
  return false;
}

void OcclusionCuller::CullNow() {
  engine::Camera* cam = mainCamera.get();
  if (!cam) return;
  const glm::mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
  visibleCount = 0;
  for (auto& g : culledRenderers) {
    OcclusionCulledRenderer* group = g.get();
    if (!group) continue;
    const bool seen = Test(group, vp);
    group->SetVisible(seen);
    visibleCount += seen ? 1 : 0;
  }
}

void OcclusionCuller::LateUpdate() {
  engine::Camera* cam = mainCamera.get();
  if (!initialized || !cam) return;
  const glm::vec3 pos = cam->transform().position();
  const glm::quat rot = cam->transform().rotation();
  // The comparison is exact, so even the smallest change of pose causes a new pass.
  if (mChecked && pos == mLastCamPos && rot == mLastCamRot) return;
  mChecked = true;
  mLastCamPos = pos;
  mLastCamRot = rot;
  CullNow();
}

void OcclusionCuller::OnEnable() {
  // Enabled again: the next late update tests everything anew.
  mChecked = false;
}

void OcclusionCuller::OnDisable() {
  // No pass runs while disabled, so groups hidden by the last one would otherwise stay hidden.
  for (auto& g : culledRenderers)
    if (OcclusionCulledRenderer* group = g.get()) group->SetVisible(true);
  visibleCount = int(culledRenderers.size());
}
