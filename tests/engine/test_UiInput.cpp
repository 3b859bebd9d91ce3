/*
 * Exercises UI layout and input on a canvas of 1080 x 1920 units shown at half size. Widgets are
 * placed in canvas units, and Px turns a canvas point into the screen point that the static
 * UiInput calls take. A click is a PointerDown followed by a PointerUp, and a click on a field
 * must come before typed text reaches it.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace {

class UiInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(540, 960);  // half the reference layout
    // Input state is static, so the new fixture object made for each test would not clear it.
    engine::UiInput::Reset();
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  // The anchor is the parent's centre, so pos is an offset from there: {100, 0} directly on the
  // canvas centres the widget at (640, 960).
  engine::Object* Widget(const char* name, engine::Object* parent, glm::vec2 pos, glm::vec2 size) {
    engine::Object* o = scene.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, pos, size);
    return o;
  }
  // Screen point of a canvas-unit point (origin bottom-left).
  static glm::vec2 Px(glm::vec2 canvasPoint) { return canvasPoint * engine::Canvas::ScaleFactor(); }
  engine::Scene scene;
  engine::Object* canvas = nullptr;
};

TEST_F(UiInputTest, LayoutFitsTheReferenceCanvasAndAnchorsToEdges) {
  EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactor(), 0.5f);
  engine::Object* bar = scene.CreateObject("bar", canvas);
  auto* rt = bar->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {-40, 200};
  // Stretched anchors make sizeDelta relative to the parent: the width is 1080 - 40 = 1040,
  // leaving 20 on each side. Vertically the anchors coincide, so 200 is the full height, hanging
  // from 1920 down to 1720.
  const engine::UiRect r = rt->WorldRect();
  EXPECT_FLOAT_EQ(r.min.x, 20);
  EXPECT_FLOAT_EQ(r.size.x, 1040);
  EXPECT_FLOAT_EQ(r.min.y, 1720);
  // A taller screen keeps the bar at the top edge.
  engine::Screen::SetSize(540, 1170);
  EXPECT_FLOAT_EQ(rt->WorldRect().min.y + rt->WorldRect().size.y, engine::Canvas::Size().y);
  engine::Screen::SetSize(540, 960);
}

TEST_F(UiInputTest, ScaledParentsScaleChildrenAboutThePivot) {
  engine::Object* panel = Widget("panel", canvas, {0, 0}, {400, 400});
  engine::Object* child = Widget("child", panel, {100, 0}, {50, 50});
  panel->transform.localScale = glm::vec3(0.5f);
  // The panel's scale halves the child's offset as well as its size: 100 becomes 50 and 50 becomes
  // 25.
  const engine::UiRect r = child->GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(r.center().x, 540 + 50);
  EXPECT_FLOAT_EQ(r.size.x, 25);
}

TEST_F(UiInputTest, PressGoesToTopMostControlAndBlockersSwallowIt) {
  int below = 0, above = 0;
  engine::Object* a = Widget("below", canvas, {0, 0}, {400, 400});
  a->AddComponent<engine::Image>();
  a->AddComponent<engine::Button>()->AddListener([&] { ++below; });
  engine::Object* b = Widget("above", canvas, {100, 0}, {200, 200});
  b->AddComponent<engine::Image>();
  b->AddComponent<engine::Button>()->AddListener([&] { ++above; });
  // A label inside the top button does not take the press from it.
  Widget("label", b, {0, 0}, {200, 200})->AddComponent<engine::Text>("Go", 40);

  // Canvas x 640 lies in both buttons, which span 340 to 740 and 540 to 740.
  const glm::vec2 overlap = Px({540 + 100, 960});
  engine::UiInput::PointerDown(scene, overlap);
  engine::UiInput::PointerUp(scene, overlap);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);

  // Releasing away from the pressed control is no click.
  engine::UiInput::PointerDown(scene, overlap);
  engine::UiInput::PointerUp(scene, Px({10, 10}));
  EXPECT_EQ(above, 1);

  // An inactive control is not hit; the one below it is.
  b->SetActive(false);
  engine::UiInput::PointerDown(scene, overlap);
  engine::UiInput::PointerUp(scene, overlap);
  EXPECT_EQ(below, 1);

  // A raycast-target panel above blocks the press entirely.
  Widget("blocker", canvas, {0, 0}, {1080, 1920})->AddComponent<engine::Image>();
  // The blocker has an Image but no Button, and still the press must not fall through to the
  // button that took the previous one.
  engine::UiInput::PointerDown(scene, overlap);
  engine::UiInput::PointerUp(scene, overlap);
  EXPECT_EQ(below, 1);
}

TEST_F(UiInputTest, InputFieldTakesKeysWhileFocusedAndKeepsUtf8Whole) {
  engine::Object* o = Widget("field", canvas, {0, 0}, {600, 120});
  o->AddComponent<engine::Image>();
  auto* field = o->AddComponent<engine::InputField>();
  int changes = 0;
  field->AddListener([&](const std::string&) { ++changes; });
  engine::UiInput::TypeText("x");  // not focused yet
  EXPECT_EQ(field->text(), "");
  const glm::vec2 p = Px({540, 960});
  engine::UiInput::PointerDown(scene, p);
  engine::UiInput::PointerUp(scene, p);
  ASSERT_TRUE(field->focused);
  engine::UiInput::TypeText("Zo\xC3\xAB");  // "Zoë"
  // The last character is two bytes, and removing only one would leave broken UTF-8.
  engine::UiInput::Backspace();
  EXPECT_EQ(field->text(), "Zo");
  // One TypeText call counts as one change however many characters it brings, and Backspace is the
  // second. The unfocused "x" added none.
  EXPECT_EQ(changes, 2);
  engine::UiInput::Enter();
  EXPECT_FALSE(field->focused);
}

}  // namespace
