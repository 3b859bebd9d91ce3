/*
 * Prints a timeline of 480 frames after the first launch, with one tap at frame 180, showing when
 * power is gained and when lifting becomes possible or stops; it expects nothing, so it serves
 * only for reading.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "core/GameSave.h"
#include "engine/Time.h"
#include "support/GameHarness.h"
TEST(TmpDebug, Timeline) {
  GameHarness game;
  game.LaunchAndFinishFirstLaunch();
  uint64_t last = GameSave::PlayerPow();
  bool can = game.home().CanLift();
  for (int i = 0; i < 60 * 8; ++i) {
    if (i == 180) { game.Cmd("tap"); std::printf("TAP at frame %d canLift=%d\n", i, int(game.home().CanLift())); }
    game.Frames(1);
    if (GameSave::PlayerPow() != last) { std::printf("gain at frame %d\n", i); last = GameSave::PlayerPow(); }
    if (game.home().CanLift() != can) { can = !can; std::printf("canLift=%d at frame %d LoadTime=%f\n", int(can), i, game.home().LoadTime); }
  }
}
