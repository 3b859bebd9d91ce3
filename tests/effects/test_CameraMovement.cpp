#include "components/effects/CameraMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

constexpr float kW = 1000, kH = 2000;

// A camera 10 units in front of a target at the origin, looking at it, with the orbit component
// configured before it wakes (as the scene file delivers it).
class CameraMovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::SetSize(int(kW), int(kH));
    engine::Scene::SetCurrent(&scene);
    target = scene.CreateObject("Target");
    camObject = scene.CreateObject("Camera");
    camObject->SetActive(false);
    camera = camObject->AddComponent<engine::Camera>();
    camObject->transform.localPosition = {0, 0, 10};
    camObject->transform.localRotation = engine::LookRotation({0, 0, -1});
    movement = camObject->AddComponent<CameraMovement>();
    movement->cam = camera;
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Scene::SetCurrent(nullptr);
  }
  void Wake() { camObject->SetActive(true); }
  void Frame() { scene.Step(1.0f / 60.0f); }
  void Press(float x) {
    engine::Input::PointerPressed({x, kH * 0.5f});
    Frame();
  }
  void DragTo(float x) {
    engine::Input::PointerMoved({x, kH * 0.5f});
    Frame();
  }
  glm::vec3 CamPos() const { return camObject->transform.position(); }
  glm::vec3 CamForward() const { return camObject->transform.forward(); }

  engine::Scene scene;
  engine::Object* target = nullptr;
  engine::Object* camObject = nullptr;
  engine::Camera* camera = nullptr;
  CameraMovement* movement = nullptr;
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Where the camera sits after turning `degrees` about the world vertical from its start.
glm::vec3 Turned(float degrees) {
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
  return q * glm::vec3(0, 0, 10);
}

struct DragCase {
  const char* name;
  float fromX, toX;  // pixels on a 1000-pixel-wide screen
  float degrees;     // expected turn
};

class CameraDragTest : public CameraMovementTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CameraDragTest, TurnsByTheDraggedWidth) {
  const DragCase& c = GetParam();
  movement->target = target;
  Wake();
  Frame();
  Press(c.fromX);
  DragTo(c.toX);
  ExpectNear(CamPos(), Turned(c.degrees));
  // Still looking at the target, from the same distance.
  ExpectNear(CamForward(), glm::normalize(-CamPos()));
  EXPECT_NEAR(glm::length(CamPos()), 10.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, CameraDragTest,
                         ::testing::Values(DragCase{"BelowThreshold", 500, 509, 0},
                                           DragCase{"FullWidthIsHalfATurn", 0, 1000, 180},
                                           DragCase{"QuarterWidthRight", 500, 750, 45},
                                           DragCase{"QuarterWidthLeft", 500, 250, -45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraMovementTest, SmallStepsAddUpUntilTheyPassTheThreshold) {
  movement->target = target;
  Wake();
  Frame();
  Press(500);
  DragTo(506);  // 0.006: too short, and the start point is kept
  ExpectNear(CamPos(), Turned(0));
  DragTo(512);  // 0.012 from the press: turns by all of it
  ExpectNear(CamPos(), Turned(0.012f * 180.0f));
}

TEST_F(CameraMovementTest, MovingWithoutHoldingDoesNotTurn) {
  movement->target = target;
  Wake();
  Frame();
  Press(0);
  engine::Input::PointerReleased({0, kH * 0.5f});
  Frame();
  DragTo(1000);
  ExpectNear(CamPos(), Turned(0));
}

TEST_F(CameraMovementTest, WaitsForTheProviderAndFollowsALaterTarget) {
  engine::Object* provided = nullptr;
  movement->targetProvider = [&] { return provided; };
  Wake();
  Frame();
  Press(0);
  DragTo(1000);
  EXPECT_FALSE(movement->target);
  ExpectNear(CamPos(), Turned(0));  // nothing to orbit yet

  provided = target;
  engine::Input::PointerReleased({1000, kH * 0.5f});
  Frame();
  Frame();
  EXPECT_EQ(movement->target.get(), target);
  Press(0);
  DragTo(1000);
  ExpectNear(CamPos(), Turned(180));

  // The duel figure (or a rebuilt one) elsewhere: the camera keeps its distance to the new one.
  engine::Object* other = scene.CreateObject("Other");
  other->transform.localPosition = {4, 0, 0};
  provided = other;
  engine::Input::PointerReleased({1000, kH * 0.5f});
  Frame();
  EXPECT_EQ(movement->target.get(), other);
  Press(0);
  DragTo(500);
  EXPECT_NEAR(glm::length(CamPos() - glm::vec3(4, 0, 0)), glm::length(Turned(180) - glm::vec3(4, 0, 0)), 1e-3f);
  ExpectNear(CamForward(), glm::normalize(glm::vec3(4, 0, 0) - CamPos()));
}

TEST_F(CameraMovementTest, ADestroyedTargetStopsTheOrbit) {
  movement->target = target;
  Wake();
  Frame();
  scene.Destroy(target);
  Frame();
  const glm::vec3 before = CamPos();
  Press(0);
  DragTo(1000);
  ExpectNear(CamPos(), before);
}

}  // namespace
