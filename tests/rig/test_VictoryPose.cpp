/*
 * Runs the creation preview figure through its victory pose, once for each value of the bool that
 * BuildCreationPreview takes. SetUp builds the figure in the fixture's scene and finds its
 * components; the tests then set the Animator's Victory float, step frames and compare the pose
 * weight and the heights of the two item holders with fixed bounds.
 */
#include "core/VictoryPose.h"

#include <gtest/gtest.h>

#include "core/PlayerUI.h"
#include "core/Pref.h"
#include "engine/Animator.h"
#include "rig/RigFixture.h"

namespace {

class VictoryPoseTest : public RigFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    RigFixture::SetUp();
    preview = BuildCreationPreview(*scene, nullptr, GetParam());
    // A fatal failure here leaves SetUp at once, before the next line uses the pointer, and gtest
    // then skips the test body.
    ASSERT_NE(preview, nullptr);
    animator = preview->GetComponentInChildren<engine::Animator>(true);
    pose = preview->GetComponentInChildren<VictoryPose>(true);
    body = preview->GetComponentInChildren<Pref>(true);
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(pose, nullptr);
    ASSERT_NE(body, nullptr);
  }
  float FistY() const { return body->itemHolderPos->transform.position().y; }
  float LeftFistY() const { return body->itemHolderPos2->transform.position().y; }

  engine::Object* preview = nullptr;
  engine::Animator* animator = nullptr;
  VictoryPose* pose = nullptr;
  Pref* body = nullptr;
};

TEST_P(VictoryPoseTest, PreviewIsAPosedFigureWithoutTheRig) {
  EXPECT_EQ(preview->GetComponentInChildren<PlayerUI>(true), nullptr);
  Frames(30);
  EXPECT_LT(FistY(), 1.2f);  // relaxed: arms down
  EXPECT_LT(LeftFistY(), 1.2f);
}

TEST_P(VictoryPoseTest, RaisesBothArmsSmoothlyAndLowersThemAgain) {
  Frames(2);
  animator->SetFloat("Victory", 1.0f);
  float last = pose->weight();
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    EXPECT_GE(pose->weight(), last);              // never backs off
    // From a weight of 0, six steps below 0.15 stay under 0.90, so the rise needs at least seven
    // frames to pass 0.99.
    EXPECT_LT(pose->weight() - last, 0.15f);      // no jump
    last = pose->weight();
  }
  EXPECT_GT(pose->weight(), 0.99f);
  EXPECT_GT(FistY(), 1.95f);  // both fists above the head
  EXPECT_GT(LeftFistY(), 1.95f);

  animator->SetFloat("Victory", 0.0f);
  Frames(1);
  EXPECT_GT(pose->weight(), 0.85f);  // eases down, no snap
  Frames(90);
  EXPECT_LT(pose->weight(), 0.01f);
  EXPECT_LT(FistY(), 1.2f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, VictoryPoseTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Male" : "Female");
                         });

}  // namespace
