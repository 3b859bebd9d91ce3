#include "components/effects/CameraFraming.h"

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

class CameraFramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine::Scene::SetCurrent(&scene);
    target = scene.CreateObject("Target");
    target->transform.localPosition = {0, 1.2f, 0};  // chest height of a figure standing at the origin
    camObject = scene.CreateObject("Camera");
    camObject->SetActive(false);
    camera = camObject->AddComponent<engine::Camera>();
    camObject->transform.localPosition = {0, 2, 9};
    camObject->transform.localRotation = engine::LookRotation(glm::vec3(0, 1.2f, 0) - glm::vec3(0, 2, 9));
    framing = camObject->AddComponent<CameraFraming>();
    framing->cam = camera;
    framing->targetProvider = [this] { return target; };
    framing->bodyScaleProvider = [this] { return scale; };
    camObject->SetActive(true);
  }
  void TearDown() override {
    engine::Scene::SetCurrent(nullptr);
    engine::Screen::SetSize(540, 960);
  }
  void Frame() { scene.Step(1.0f / 60.0f); }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) Frame();
  }
  // Viewport height (0 bottom, 1 top) of a point `y` above the figure's feet.
  float ViewportY(float y) const {
    const glm::vec3 feet = target->transform.position() * glm::vec3(1, 0, 1);
    return camera->WorldToScreenPoint(feet + glm::vec3(0, y, 0)).y / 1920.0f;
  }
  float ViewportX(float y) const {
    const glm::vec3 feet = target->transform.position() * glm::vec3(1, 0, 1);
    return camera->WorldToScreenPoint(feet + glm::vec3(0, y, 0)).x / 1080.0f;
  }

  engine::Scene scene;
  engine::Object* target = nullptr;
  engine::Object* camObject = nullptr;
  engine::Camera* camera = nullptr;
  CameraFraming* framing = nullptr;
  float scale = 1;
};

class FramingScaleTest : public CameraFramingTest, public ::testing::WithParamInterface<float> {};

TEST_P(FramingScaleTest, TheWholeFigureStandsInTheUpperMiddle) {
  scale = GetParam();
  Frame();
  const float height = 2.0f * scale;
  EXPECT_NEAR(ViewportY(0), framing->feetViewportY, 0.005f);
  EXPECT_NEAR(ViewportY(height), framing->headViewportY, 0.005f);
  EXPECT_NEAR(ViewportX(height * 0.5f), 0.5f, 0.005f);
  // In front of the camera and inside the clip range, head to feet.
  const glm::vec3 feet(0, 0, 0), head(0, height, 0);
  for (glm::vec3 p : {feet, head}) {
    const float depth = camera->WorldToScreenPoint(p).z;
    EXPECT_GT(depth, camera->nearClip);
    EXPECT_LT(depth, camera->farClip);
  }
}

INSTANTIATE_TEST_SUITE_P(BodyScales, FramingScaleTest, ::testing::Values(1.0f, 3.5f, 42.0f, 520.0f, 1520.0f));

TEST_F(CameraFramingTest, KeepsTheOrbitHeading) {
  Frame();
  camObject->transform.Rotate(glm::vec3(0, 1, 0), 90);  // what a drag does
  const glm::vec3 heading = glm::normalize(camObject->transform.forward() * glm::vec3(1, 0, 1));
  Frame();
  const glm::vec3 after = glm::normalize(camObject->transform.forward() * glm::vec3(1, 0, 1));
  EXPECT_NEAR(glm::dot(heading, after), 1.0f, 1e-4f);
  EXPECT_NEAR(ViewportY(2.0f), framing->headViewportY, 0.005f);
}

TEST_F(CameraFramingTest, CatchesUpWithGrowthSmoothly) {
  Frame();
  scale = 10;
  Frame();
  // The body grew at once; the camera is still backing off, so the head is above its place...
  const float early = ViewportY(20.0f);
  EXPECT_GT(early, framing->headViewportY + 0.05f);
  Run(0.25f);
  const float later = ViewportY(20.0f);
  EXPECT_LT(later, early);
  // ...and settles where it belongs.
  Run(3.0f);
  EXPECT_NEAR(ViewportY(20.0f), framing->headViewportY, 0.005f);
}

TEST_F(CameraFramingTest, ABadScaleFramesLikeScaleOne) {
  scale = std::nanf("");
  Frame();
  EXPECT_NEAR(ViewportY(2.0f), framing->headViewportY, 0.005f);
  scale = -3;
  Run(1.0f);
  EXPECT_NEAR(ViewportY(2.0f), framing->headViewportY, 0.005f);
}

// The framing's angles are kept from frame to frame while lens, pitch and band stay: a change of
// any of them (a layout's new band, a wider lens), back and forth among more settings than are
// kept, frames the figure for the new one in the same frame.
TEST_F(CameraFramingTest, EachChangeOfLensPitchOrBandFramesTheFigureAtOnce) {
  struct Setting {
    float fov, pitch, feet, head;
  };
  const Setting settings[] = {
      {60.0f, 10.0f, 0.45f, 0.74f}, {40.0f, 10.0f, 0.45f, 0.74f}, {40.0f, 25.0f, 0.45f, 0.74f},
      {40.0f, 25.0f, 0.30f, 0.74f}, {40.0f, 25.0f, 0.30f, 0.60f}, {60.0f, 10.0f, 0.45f, 0.74f},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Setting& s : settings) {
      camera->fieldOfView = s.fov;
      framing->pitchDegrees = s.pitch;
      framing->feetViewportY = s.feet;
      framing->headViewportY = s.head;
      Frame();
      EXPECT_NEAR(ViewportY(0), s.feet, 0.005f) << s.fov << " " << s.pitch << " " << s.feet << " " << s.head;
      EXPECT_NEAR(ViewportY(2.0f), s.head, 0.005f) << s.fov << " " << s.pitch << " " << s.feet << " " << s.head;
    }
  }
}

TEST_F(CameraFramingTest, LeavesTheCameraAloneWithoutATarget) {
  framing->targetProvider = [] { return nullptr; };
  const glm::vec3 before = camObject->transform.position();
  Frame();
  EXPECT_EQ(camObject->transform.position(), before);
}

}  // namespace
