#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "components/audio/ClipSynth.h"

namespace {

const ClipSynth::Clips& Synthesized() {
  static const ClipSynth::Clips clips = ClipSynth::SynthesizeAll();
  return clips;
}

engine::AudioClipPtr Find(const ClipSynth::Clips& clips, const std::string& name) {
  for (const auto& clip : clips.All()) {
    if (clip && clip->name == name) return clip;
  }
  return nullptr;
}

using Pcm = std::vector<int16_t>;

double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-10)); }
double At(const Pcm& s, std::size_t i) { return double(s[i % s.size()]) / 32768.0; }

// RMS of `count` samples from `from`, wrapping round the end as a loop does.
double Rms(const Pcm& s, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += At(s, from + i) * At(s, from + i);
  return std::sqrt(sum / double(count));
}

// As a player hears them: music by its overall level, an effect by its loudest 50 ms.
double LoudnessDb(const Pcm& s, bool music) {
  if (music) return Db(Rms(s, 0, s.size()));
  const std::size_t window = std::min<std::size_t>(s.size(), ClipSynth::kSampleRate / 20);
  double loudest = 0;
  for (std::size_t from = 0; from + window <= s.size(); from += 22) {
    loudest = std::max(loudest, Rms(s, from, window));
  }
  return Db(loudest);
}

enum class Kind { Ui, Reward, Music };

// dBFS band each kind must sit in, so clips of one kind sound equally loud and rewards stand out
// over the music.
struct Band {
  double low, high;
};
Band BandOf(Kind kind) {
  switch (kind) {
    case Kind::Ui: return {-16.5, -13.5};
    case Kind::Reward: return {-12.5, -9.5};
    case Kind::Music: return {-21.5, -18.5};
  }
  return {0, 0};
}

struct Expected {
  const char* name;
  Kind kind;
  float minSeconds, maxSeconds;
};

const Expected kExpected[] = {
    {"Music_BG", Kind::Music, 20.0f, 40.0f},
    {"Music_Home_1", Kind::Music, 8.0f, 20.0f},
    {"Music_Home_2", Kind::Music, 8.0f, 20.0f},
    {"SFX_button", Kind::Ui, 0.01f, 0.1f},
    {"SFX_popup", Kind::Ui, 0.05f, 0.3f},
    {"SFX_Sell", Kind::Reward, 0.2f, 0.8f},
    {"SFX_Upgrae", Kind::Reward, 0.3f, 1.5f},
    {"SFX_win", Kind::Reward, 1.2f, 2.0f},
    {"SFX_Lose", Kind::Reward, 0.5f, 2.5f},
    {"SFX_startBattle", Kind::Reward, 0.2f, 1.0f},
    {"SFX_Claim", Kind::Reward, 0.3f, 1.5f},
};

TEST(ClipSynthTest, EveryClipIsOfItsLengthUnclippedAndAsLoudAsItsKind) {
  EXPECT_EQ(Synthesized().All().size(), std::size(kExpected));
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    const auto clip = Find(Synthesized(), e.name);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->Ready());
    EXPECT_EQ(clip->sampleRate, ClipSynth::kSampleRate);
    EXPECT_GE(clip->Length(), e.minSeconds);
    EXPECT_LE(clip->Length(), e.maxSeconds);
    const Pcm& s = clip->samples;
    int peak = 0;
    for (int16_t x : s) peak = std::max(peak, std::abs(int(x)));
    EXPECT_LE(Db(peak / 32768.0), -1.0);
    const Band band = BandOf(e.kind);
    const double loudness = LoudnessDb(s, e.kind == Kind::Music);
    EXPECT_GE(loudness, band.low);
    EXPECT_LE(loudness, band.high);
    if (e.kind != Kind::Music) {
      // Effects fade in from and out to silence, or they click.
      EXPECT_LT(std::abs(At(s, 0)), 0.01);
      EXPECT_LT(std::abs(At(s, s.size() - 1)), 0.01);
    }
  }
}

// Where a loop wraps must sound like any other bar line: no jump between the last sample and the
// first, and no dip or swell of level on either side of it.
TEST(ClipSynthTest, LoopsRunOnFromTheirLastBarIntoTheirFirst) {
  const auto& c = Synthesized();
  for (const auto& clip : {c.Music_BG, c.Music_Home[0], c.Music_Home[1]}) {
    SCOPED_TRACE(clip->name);
    const Pcm& s = clip->samples;
    const std::size_t bar = ClipSynth::kBarSamples;
    ASSERT_EQ(s.size() % bar, 0u);
    double meanStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) meanStep += std::abs(At(s, i) - At(s, i - 1));
    meanStep /= double(s.size() - 1);
    EXPECT_LT(std::abs(At(s, 0) - At(s, s.size() - 1)), 3.0 * meanStep);

    const std::size_t window = ClipSynth::kSampleRate / 20;
    std::vector<double> before, after;  // dB on each side of every bar line but the wrap
    for (std::size_t b = bar; b < s.size(); b += bar) {
      before.push_back(Db(Rms(s, b - window, window)));
      after.push_back(Db(Rms(s, b, window)));
    }
    auto median = [](std::vector<double> v) {
      std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
      return v[v.size() / 2];
    };
    EXPECT_NEAR(Db(Rms(s, s.size() - window, window)), median(before), 3.0);
    EXPECT_NEAR(Db(Rms(s, 0, window)), median(after), 3.0);
  }
}

TEST(ClipSynthTest, TwoSynthesesGiveIdenticalSamples) {
  const auto again = ClipSynth::SynthesizeAll().All();
  const auto first = Synthesized().All();
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i]->name);
    EXPECT_EQ(again[i]->name, first[i]->name);
    EXPECT_TRUE(again[i]->samples == first[i]->samples);
  }
}

bool BecomesReady(const engine::AudioClipPtr& clip) {
  for (int i = 0; i < 10000 && !clip->Ready(); ++i) {
    if (!ClipSynth::MakePending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return clip->Ready();
}

// The game's clips are handed out before they are made; once made they are the same sounds, and
// the home variations, never played by the game, are made only when asked for.
TEST(ClipSynthTest, SharedClipsAreMadeInTheBackgroundAndTheHomeVariationsOnRequest) {
  const ClipSynth::Clips& shared = ClipSynth::Shared();
  ASSERT_EQ(shared.All().size(), std::size(kExpected));
  for (const auto& clip : {shared.SFX_button, shared.SFX_popup, shared.SFX_startBattle,
                           shared.SFX_win, shared.SFX_Lose, shared.SFX_Claim, shared.SFX_Sell,
                           shared.SFX_Upgrae, shared.Music_BG}) {
    SCOPED_TRACE(clip->name);
    ASSERT_TRUE(BecomesReady(clip));
    EXPECT_TRUE(clip->samples == Find(Synthesized(), clip->name)->samples);
  }
  for (const auto& clip : shared.Music_Home) EXPECT_FALSE(clip->Ready()) << clip->name;
  shared.Music_Home[1]->Request();
  for (const auto& clip : shared.Music_Home) {
    SCOPED_TRACE(clip->name);
    ASSERT_TRUE(BecomesReady(clip));
    EXPECT_TRUE(clip->samples == Find(Synthesized(), clip->name)->samples);
  }
}

}  // namespace
