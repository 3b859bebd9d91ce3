// The one frame function of the window and the page.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Time.h"
#include "support/GameHarness.h"

namespace {

// Draws nothing; it records how often it was called and with what size, so a test can see that one
// Frame renders once.
struct CountingRenderer final : engine::SceneRenderer {
  int frames = 0, width = 0, height = 0;
  void Render(engine::Scene&, int w, int h) override {
    ++frames;
    width = w;
    height = h;
  }
};

TEST(GameAppFrame, AStallMovesGameTimeByTheCapAndRealTimeByAllOfIt) {
  GameHarness game;
  game.Launch();
  CountingRenderer renderer;
  // Both clocks are read after Launch, so whatever the launch itself adds stays out of the
  // differences. The 2 s frame must then add 2 s of unscaled time but only kMaxFrameSeconds of
  // game time.
  const double realBefore = engine::Time::unscaledTime();
  const double gameBefore = engine::Time::time();
  game.app().Frame(2.0f, 412, 915, renderer);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), GameApp::kMaxFrameSeconds);
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 2.0f);
  EXPECT_NEAR(engine::Time::unscaledTime() - realBefore, 2.0, 1e-6);
  EXPECT_NEAR(engine::Time::time() - gameBefore, GameApp::kMaxFrameSeconds, 1e-6);
  EXPECT_EQ(engine::Screen::width(), 412);
  EXPECT_EQ(engine::Screen::height(), 915);
  EXPECT_EQ(renderer.frames, 1);
  EXPECT_EQ(renderer.width, 412);
}

// A sixtieth of a second has to pass through unchanged, so the cap must not touch ordinary frames.
TEST(GameAppFrame, ANormalFrameIsTakenWhole) {
  GameHarness game;
  game.Launch();
  CountingRenderer renderer;
  game.app().Frame(1.0f / 60.0f, 540, 960, renderer);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 1.0f / 60.0f);
}

}  // namespace
