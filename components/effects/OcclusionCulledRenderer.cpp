/*
 * Gathers a group's renderers in Awake and hands the group to the culler, which calls back through
 * SetVisible. The list is built once, so renderers added to the object later are not picked up by
 * themselves.
 */
#include "components/effects/OcclusionCulledRenderer.h"

#include "components/effects/OcclusionCuller.h"
#include "engine/Object.h"

void OcclusionCulledRenderer::CacheRenderers() {
  if (scheme == RendererCachingScheme::Manual) return;
  renderers.clear();
  std::vector<engine::MeshRenderer*> found;
  if (scheme == RendererCachingScheme::Self) {
    // Goes through all components so that several mesh renderers on one object are all taken.
    for (auto& c : object()->components())
      if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) found.push_back(r);
  } else {
    object()->GetComponentsInChildren(found, true);
  }
  for (engine::MeshRenderer* r : found) renderers.emplace_back(r);
}

void OcclusionCulledRenderer::Awake() {
  // The list must be filled before registering: Register may test the group at once, and an empty
  // group counts as out of view.
  CacheRenderers();
  if (OcclusionCuller* culler = OcclusionCuller::Instance()) culler->Register(this);
}

void OcclusionCulledRenderer::OnDestroy() {
  // Only a culler that is still there is told; none is looked for or made now.
  if (OcclusionCuller* culler = OcclusionCuller::Existing()) culler->UnRegister(this);
}

void OcclusionCulledRenderer::SetVisible(bool pVisible) {
  mVisible = pVisible;
  for (auto& r : renderers)
    if (engine::MeshRenderer* m = r.get()) m->SetEnabled(pVisible);
}
