#pragma once
// Keeps the whole figure in view however big it grows: every late update the camera backs off
// in proportion to the body scale (smoothly), and is raised and pitched so the figure stands in
// the upper middle of the portrait screen, feet above the bottom cards, head below the top bar.
// The orbit angle that CameraMovement sets by dragging is kept; clip planes follow the distance.
#include <functional>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class CameraFraming : public engine::Component {
 public:
  // Configured.
  engine::Ref<engine::Camera> cam;       // empty: the camera on this object, else the main camera
  std::function<float()> bodyScaleProvider;   // the figure's uniform scale (1 = about 2 units tall)
  std::function<engine::Object*()> targetProvider;  // empty: CameraMovement's target on this object
  float figureHeight = 2.0f;   // world units at body scale 1
  float groundY = 0.0f;        // the figure's feet
  float pitchDegrees = 10.0f;  // how far the camera looks down
  float feetViewportY = 0.45f;  // where the feet appear (0 = bottom of the screen, 1 = top)
  float headViewportY = 0.74f;  // where the top of the head appears (the labels go above)
  // When set, where the feet and the head go now (x = feet, y = head), in place of the two above:
  // a screen that leaves the figure another band.
  std::function<glm::vec2()> viewportBandProvider;
  float followRate = 5.0f;      // per second; how quickly the distance catches up with the scale
  // While this says so, the distance takes the scale given at once, without easing: that scale
  // already moves smoothly (a body shrinking back), and easing it again would leave the camera
  // behind, the figure a speck.
  std::function<bool()> followsAtOnce;
  float minFarClip = 5000.0f;

  // The camera's horizontal distance from the figure and height above its feet that put a figure
  // `height` tall between the two viewport heights, for a vertical field of view (degrees).
  static glm::vec2 Placement(float height, float fovDegrees, float pitchDegrees, float feetViewportY,
                             float headViewportY);
  // The figure height whose framing also shows `width` world units side by side across the
  // screen (`aspect` = width / height): a group standing in a row, framed as one figure.
  static float HeightShowingWidth(float width, float aspect, float fovDegrees, float pitchDegrees,
                                  float feetViewportY, float headViewportY);

 protected:
  void LateUpdate() override;

 private:
  engine::Camera* Cam() const;
  engine::Object* Target() const;
  float smoothedLogHeight_ = 0;
  bool tracking_ = false;
  // The heading and pitch last turned into the camera's rotation, and that rotation: the same
  // every frame unless the camera is dragged round or the pitch changes.
  glm::vec3 lookedAlong_{0.0f};
  float lookedPitch_ = 0;
  bool looked_ = false;
  glm::quat look_{1, 0, 0, 0};
};
