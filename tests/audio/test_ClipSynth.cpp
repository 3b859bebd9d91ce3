#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "components/audio/ClipSynth.h"

namespace {

const ClipSynth::Clips& Synthesized() {
  static const ClipSynth::Clips clips = ClipSynth::SynthesizeAll();
  return clips;
}

engine::AudioClipPtr Find(const std::string& name) {
  for (const auto& clip : Synthesized().All()) {
    if (clip && clip->name == name) return clip;
  }
  return nullptr;
}

float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += double(x) * x;
  return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

struct Expected {
  const char* name;
  float minSeconds, maxSeconds;
  float maxPeak;
  bool loops;
};

const Expected kExpected[] = {
    {"Music_BG", 20.0f, 40.0f, 0.6f, true},
    {"Music_Home_1", 8.0f, 20.0f, 0.6f, true},
    {"Music_Home_2", 8.0f, 20.0f, 0.6f, true},
    {"SFX_button", 0.01f, 0.1f, 0.9f, false},
    {"SFX_popup", 0.05f, 0.3f, 0.9f, false},
    {"SFX_Sell", 0.2f, 0.8f, 0.9f, false},
    {"SFX_Upgrae", 0.3f, 1.5f, 0.9f, false},
    {"SFX_win", 1.2f, 2.0f, 0.9f, false},
    {"SFX_Lose", 0.5f, 2.5f, 0.9f, false},
    {"SFX_startBattle", 0.2f, 1.0f, 0.9f, false},
    {"SFX_Claim", 0.3f, 1.5f, 0.9f, false},
};

TEST(ClipSynthTest, EveryClipIsNamedAudibleBoundedAndOfItsLength) {
  EXPECT_EQ(Synthesized().All().size(), std::size(kExpected));
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    const auto clip = Find(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate, ClipSynth::kSampleRate);
    EXPECT_GE(clip->Length(), e.minSeconds);
    EXPECT_LE(clip->Length(), e.maxSeconds);
    float peak = 0;
    for (float x : clip->samples) {
      ASSERT_TRUE(std::isfinite(x));
      peak = std::max(peak, std::abs(x));
    }
    EXPECT_LE(peak, e.maxPeak);
    EXPECT_GT(Rms(clip->samples), 0.02f);
    if (!e.loops) {
      // Effects fade in from and out to silence, or they click.
      EXPECT_LT(std::abs(clip->samples.front()), 0.01f);
      EXPECT_LT(std::abs(clip->samples.back()), 0.01f);
    }
  }
}

TEST(ClipSynthTest, LoopsFlowFromTheirLastSampleIntoTheirFirst) {
  for (const auto& clip : {Synthesized().Music_BG, Synthesized().Music_Home[0],
                           Synthesized().Music_Home[1]}) {
    SCOPED_TRACE(clip->name);
    const auto& s = clip->samples;
    double meanStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) meanStep += std::abs(s[i] - s[i - 1]);
    meanStep /= double(s.size() - 1);
    // The seam should look like any other step between neighbouring samples.
    EXPECT_LT(std::abs(s.front() - s.back()), 3.0 * meanStep);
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

}  // namespace
