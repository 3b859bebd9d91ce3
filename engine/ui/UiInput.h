#pragma once
// Routes the primary pointer and the keyboard to the UI: a press goes to the top-most active
// element under it that takes presses (raycast targets block what lies below), and to the
// button, toggle or input field that element belongs to.
#include <string>

#include <glm/glm.hpp>

#include "engine/Ref.h"

namespace engine {

class Scene;
class Object;
class Button;
class InputField;

class UiInput {
 public:
  // Screen pixels, origin bottom-left.
  static void PointerDown(Scene& scene, glm::vec2 screen);
  static void PointerMove(Scene& scene, glm::vec2 screen);
  static void PointerUp(Scene& scene, glm::vec2 screen);
  static void TypeText(const std::string& utf8);
  static void Backspace();
  static void Enter();

  // The top-most element taking presses at a screen point (null when none).
  static Object* HitTest(Scene& scene, glm::vec2 screen);
  // The control that a hit element belongs to (itself or an ancestor with a control).
  static Object* ControlOf(Object* hit);
  static InputField* Focused();
  static void Reset();
};

}  // namespace engine
