#pragma once
// Switches registered renderer groups off while they are outside the main camera's view. Waits
// (a frame at a time) for a main camera, then in every late update in which the camera has moved
// or turned tests each group: visible when any of its renderers' bounds meets the view. While the
// culler is disabled every group is visible. One per scene; Instance finds it on first use.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class OcclusionCulledRenderer;

class OcclusionCuller : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  std::vector<engine::Ref<OcclusionCulledRenderer>> culledRenderers;
  int visibleCount = 0;
  bool initialized = false;

  // The culler of the current scene, found on first use; null when the scene has none.
  static OcclusionCuller* Instance();
  static OcclusionCuller* Existing() { return mInstance.get(); }

  // Each group once; a group registered after start-up is tested at once.
  void Register(OcclusionCulledRenderer* pGroup);
  void UnRegister(OcclusionCulledRenderer* pGroup);
  // Tests every group against the camera's current view now.
  void CullNow();

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine WaitForCamera();
  bool Test(OcclusionCulledRenderer* pGroup, const glm::mat4& viewProjection) const;

  static engine::Ref<OcclusionCuller> mInstance;
  glm::vec3 mLastCamPos{0.0f};
  glm::quat mLastCamRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool mChecked = false;  // the first check runs whatever the pose
};
