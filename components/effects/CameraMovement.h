#pragma once
// Orbits the camera around the lifting character: dragging the pointer sideways turns the camera
// about the world vertical through the target, keeping its distance. A drag across the whole
// screen width is half a turn.
#include <functional>

#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class CameraMovement : public engine::Component {
 public:
  // Configured.
  engine::Ref<engine::Camera> cam;      // empty: the camera on this object, else the main camera
  engine::Ref<engine::Object> target;   // taken from the providers while empty
  bool pvp = false;                     // take the duel target
  // Where the gameplay manager's targets come from (its Target / TargetPVP). When set, the
  // provider is asked every frame, so the camera follows a rebuilt figure or a switch of target.
  std::function<engine::Object*()> targetProvider;
  std::function<engine::Object*()> pvpTargetProvider;
  // When set, only a press it accepts (screen pixels) turns the camera: the game takes drags
  // that start on its play area, not on a popup or a button.
  std::function<bool(glm::vec2 screen)> dragStartsAt;

  // Working value: the pointer's last viewport position.
  glm::vec3 previousPosition{0.0f};

  void SetTarget(engine::Object* t) { target = t; }
  // Turns the camera about the world vertical through the target by `degrees`, keeping its
  // distance and looking the same way relative to the target.
  void Orbit(float degrees);

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Camera* Cam() const;
  engine::Object* Provided() const;
  engine::Routine TakeTarget();
  // The placement made when a target is found.
  void PlaceOnTarget();
  bool placed_ = false;
  bool dragging_ = false;  // the press being held started where drags are taken
};
