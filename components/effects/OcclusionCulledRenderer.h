#pragma once
// A group of renderers that the scene's OcclusionCuller switches off while none of them is in the
// camera's view. The group registers itself with the culler when created and leaves it when
// destroyed. Which renderers belong to it: its own object's (Self), the configured list (Manual)
// or every one on its object and below, inactive ones included (Children).
#include <vector>

#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"

enum class RendererCachingScheme { Self = 0, Manual = 1, Children = 2 };

class OcclusionCulledRenderer : public engine::Component {
 public:
  bool isStatic = false;
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;  // configured for Manual
  RendererCachingScheme scheme = RendererCachingScheme::Self;

  bool visible() const { return mVisible; }
  // Switches the group's renderers on or off.
  void SetVisible(bool pVisible);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CacheRenderers();
  bool mVisible = true;
};
