/*
 * Checks a scene's tweens by stepping it at 1/60 s and reading the target's scale, whether it
 * still tweens, and how many tweens remain after a rewind or the target's destruction.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

TEST(TweenTest, YoyoScaleGoesThereAndBackAndRewindRestoresTheStart) {
  engine::Time::Reset();
  engine::Scene scene;
  engine::Object* o = scene.CreateObject("button");
  scene.tweens().ScaleTo(o, glm::vec3(0.9f), 1.0f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::OutQuad);
  for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60);
  EXPECT_NEAR(o->transform.localScale.x, 0.9f, 0.01f);
  for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60);
  EXPECT_NEAR(o->transform.localScale.x, 1.0f, 0.01f);
  // Twenty frames into the third leg t is 1/3, so OutQuad gives 1 - (2/3)^2 = 0.556 and the scale
  // is about 0.944.
  for (int i = 0; i < 20; ++i) scene.Step(1.0f / 60);
  EXPECT_LT(o->transform.localScale.x, 0.99f);
  EXPECT_TRUE(scene.tweens().IsTweening(o));
  scene.tweens().Rewind(o);
  EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.0f);
  EXPECT_FALSE(scene.tweens().IsTweening(o));
  scene.Step(1.0f / 60);
  EXPECT_EQ(scene.tweens().Count(), 0u);
}

TEST(TweenTest, TweenOfADestroyedTargetEnds) {
  engine::Scene scene;
  engine::Object* o = scene.CreateObject("gone");
  scene.tweens().ScaleTo(o, glm::vec3(2.0f), 1.0f);
  scene.Destroy(o);
  scene.Step(1.0f / 60);
  EXPECT_EQ(scene.tweens().Count(), 0u);
}

}  // namespace
