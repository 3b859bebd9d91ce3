/*
 * Checks that enabling the component fits its camera's orthographic size to the current screen.
 * The screen size is shared by the whole process, so it is set before the component is enabled and
 * put back to 540 x 960 afterwards.
 */
#include "components/effects/ResolutionFixer.h"

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Scene.h"

namespace {

struct ScreenCase {
  const char* name;
  int width, height;
  float size;
};

class ResolutionFixerTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void TearDown() override { engine::Screen::SetSize(540, 960); }
};

TEST_P(ResolutionFixerTest, SetsTheSizeWhenEnabled) {
  const ScreenCase& c = GetParam();
  engine::Screen::SetSize(c.width, c.height);
  engine::Scene scene;
  engine::Object* o = scene.CreateObject("UICamera");
  // On an active object the component would be enabled inside AddComponent, before its camera is
  // assigned.
  o->SetActive(false);
  auto* camera = o->AddComponent<engine::Camera>();
  camera->orthographic = true;
  o->AddComponent<ResolutionFixer>()->camera = camera;
  o->SetActive(true);
  EXPECT_NEAR(camera->orthographicSize, c.size, 0.01f);
}

// The sizes follow 5.4 * height / width with a floor of 9.6: 1080 x 2340 gives 11.7, while 1536 x
// 2048 would give 7.2 and so stays at 9.6.
INSTANTIATE_TEST_SUITE_P(Screens, ResolutionFixerTest,
                         ::testing::Values(ScreenCase{"TallPhone", 1080, 2340, 11.7f},
                                           ScreenCase{"SlightlyTallerThan9x16", 1080, 2040, 10.2f},
                                           ScreenCase{"Portrait9x16", 1080, 1920, 9.6f},
                                           ScreenCase{"Tablet3x4", 1536, 2048, 9.6f},
                                           ScreenCase{"Landscape", 1920, 1080, 9.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResolutionFixer, RefitsEachTimeItIsEnabledAgain) {
  engine::Screen::SetSize(1080, 1920);
  engine::Scene scene;
  engine::Object* o = scene.CreateObject("UICamera");
  auto* camera = o->AddComponent<engine::Camera>();
  auto* fixer = o->AddComponent<ResolutionFixer>();
  fixer->camera = camera;
  // The object is active, so the component was first enabled without a camera; switching it off
  // and on repeats the fit with one.
  fixer->SetEnabled(false);
  fixer->SetEnabled(true);
  EXPECT_NEAR(camera->orthographicSize, 9.6f, 1e-4f);
  fixer->SetEnabled(false);
  engine::Screen::SetSize(1080, 2340);
  fixer->SetEnabled(true);
  EXPECT_NEAR(camera->orthographicSize, 11.7f, 0.01f);
  engine::Screen::SetSize(540, 960);
}

}  // namespace
