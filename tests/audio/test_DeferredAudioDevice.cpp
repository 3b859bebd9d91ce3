/*
 * Checks a device that takes calls before the real one exists and passes on what still matters
 * once it is opened. Each test drives it through a Fixture whose opener makes a recording device,
 * then compares the recorded calls, as text lines, with those expected. Before the open it must
 * keep the state of each source, not a list of calls; afterwards calls go straight through. A
 * failed open counts as the one attempt and leaves it silent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DeferredAudioDevice.h"
#include "engine/RecordingAudioDevice.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::DeferredAudioDevice;
using engine::RecordingAudioDevice;
using Kind = RecordingAudioDevice::CallKind;

AudioClipPtr Clip(const char* name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = 10;
  c->samples.assign(100, 0);  // 10 s
  return c;
}

const AudioClipPtr kMusic = Clip("Music_BG");
const AudioClipPtr kOther = Clip("Music_Home_1");
const AudioClipPtr kClick = Clip("SFX_button");

// One recorded call as a line, so a case's expectation reads as what the device was told.
std::string Line(const RecordingAudioDevice::Call& c) {
  // Numbers are rounded to two decimals, which keeps float error out of the comparisons. A
  // one-shot's pitch is left out, so a wrong one would not show in these lines.
  char buf[160];
  switch (c.kind) {
    case Kind::OneShot:
      std::snprintf(buf, sizeof buf, "oneshot %d %s v%.2f", c.source, c.clip.c_str(), double(c.volume));
      break;
    case Kind::Play:
      std::snprintf(buf, sizeof buf, "play %d %s v%.2f p%.2f %s in %.2f", c.source, c.clip.c_str(), double(c.volume),
                    double(c.pitch), c.loop ? "loop" : "once", double(c.delay));
      break;
    case Kind::Stop: std::snprintf(buf, sizeof buf, "stop %d", c.source); break;
    case Kind::Volume: std::snprintf(buf, sizeof buf, "volume %d %.2f", c.source, double(c.volume)); break;
    case Kind::Pitch: std::snprintf(buf, sizeof buf, "pitch %d %.2f", c.source, double(c.pitch)); break;
    case Kind::Paused: std::snprintf(buf, sizeof buf, "paused %d", int(c.paused)); break;
  }
  return buf;
}

// Takes the calls, so a second use returns only what was recorded since the first.
std::vector<std::string> Lines(RecordingAudioDevice& device) {
  std::vector<std::string> out;
  for (const auto& c : device.Take()) out.push_back(Line(c));
  return out;
}

// The stand-in over a recording device, with the number of times it was opened.
struct Fixture {
  // Null until the opener has succeeded. The deferred device owns the recording one, so this
  // pointer is good only as long as the fixture lives.
  RecordingAudioDevice* real = nullptr;
  int opens = 0;
  bool fails = false;
  // The opener holds this fixture's address, so a Fixture must not be copied or moved. It reads
  // `fails` when called, which lets a test set it after construction but before Open.
  DeferredAudioDevice device{[this]() -> std::unique_ptr<engine::AudioDevice> {
    ++opens;
    if (fails) return nullptr;
    auto d = std::make_unique<RecordingAudioDevice>();
    real = d.get();
    return d;
  }};
};

struct Case {
  const char* name;
  std::function<void(engine::AudioDevice&)> beforeOpen;
  std::vector<std::string> handedOver;  // what the real device is told at the open, in order
};

TEST(DeferredAudioDeviceTest, HandsWhatMustBeHeardToTheDeviceWhenItOpens) {
  const std::vector<Case> cases = {
      {"looping music starts at the open, its delay counted down in the meantime",
       [](engine::AudioDevice& d) {
         // Of the 3.0 s delay, 1.0 and 0.5 pass before the open, which leaves 1.50.
         d.Play(2, kMusic, 0.7f, 1.0f, true, 3.0f);
         d.Update(1.0f);
         d.Update(0.5f);
       },
       {"play 2 Music_BG v0.70 p1.00 loop in 1.50"}},
      {"music whose delay is spent starts at once",
       [](engine::AudioDevice& d) {
         // 5.0 s is more than the 2.0 s delay; the rest stops at 0.00 and doesn't go negative.
         d.Play(2, kMusic, 1.0f, 1.0f, true, 2.0f);
         d.Update(5.0f);
       },
       {"play 2 Music_BG v1.00 p1.00 loop in 0.00"}},
      {"music stopped before the open stays stopped; the source keeps its volume",
       [](engine::AudioDevice& d) {
         // The values given to Play outlive the Stop: without a play to carry them they are handed
         // over as separate volume and pitch calls.
         d.Play(2, kMusic, 0.7f, 1.0f, true, 1.0f);
         d.Stop(2);
       },
       {"volume 2 0.70", "pitch 2 1.00"}},
      {"the last music asked for is the one that plays",
       [](engine::AudioDevice& d) {
         d.Play(2, kMusic, 1.0f, 1.0f, true, 1.0f);
         d.Stop(2);
         d.Play(2, kOther, 1.0f, 1.0f, true, 2.0f);
       },
       {"play 2 Music_Home_1 v1.00 p1.00 loop in 2.00"}},
      {"the settings' switches set before the open apply: effects off, music off after it was asked",
       [](engine::AudioDevice& d) {
         // Source 1 was only given a volume, so no pitch is sent for it. Source 2 changes after
         // its Play, and the new values go into the play itself: v0.00 p1.50 in one call.
         d.SetVolume(1, 0.0f);
         d.Play(2, kMusic, 1.0f, 1.0f, true, 0.0f);
         d.SetVolume(2, 0.0f);
         d.SetPitch(2, 1.5f);
       },
       {"volume 1 0.00", "play 2 Music_BG v0.00 p1.50 loop in 0.00"}},
      {"one-shots before the open are dropped; their source's volume is kept",
       [](engine::AudioDevice& d) {
         // The one-shot brings its own volume, 0.8, which stays with source 1 though the sound
         // itself is lost.
         d.SetPitch(1, 1.1f);
         d.PlayOneShot(1, kClick, 0.8f, 1.1f);
       },
       {"volume 1 0.80", "pitch 1 1.10"}},
      {"a single play is dropped once its start has passed, kept while it lies ahead",
       [](engine::AudioDevice& d) {
         // After 1.0 s the starts at 0.0 and 0.5 have passed, so sources 1 and 3 keep only volume
         // and pitch. Source 4 has 2.0 - 1.0 = 1.0 s to go and is still played. Looping music is
         // treated differently: it starts even when its delay is spent.
         d.Play(1, kClick, 1.0f, 1.0f, false, 0.0f);
         d.Play(3, kClick, 1.0f, 1.0f, false, 0.5f);
         d.Play(4, kClick, 1.0f, 1.0f, false, 2.0f);
         d.Update(1.0f);
       },
       {"volume 1 1.00", "pitch 1 1.00", "volume 3 1.00", "pitch 3 1.00", "play 4 SFX_button v1.00 p1.00 once in 1.00"}},
      {"paused is carried over, ahead of the music, whose delay holds while paused",
       [](engine::AudioDevice& d) {
         // Only the 0.5 s before the pause counts, 2.0 - 0.5 = 1.50; the 10 s spent paused leave
         // the delay alone. The pause must arrive before the play, or the music could be heard for
         // a moment.
         d.Play(2, kMusic, 1.0f, 1.0f, true, 2.0f);
         d.Update(0.5f);
         d.SetPaused(true);
         d.Update(10.0f);
       },
       {"paused 1", "play 2 Music_BG v1.00 p1.00 loop in 1.50"}},
      {"paused and resumed before the open: nothing to carry over",
       [](engine::AudioDevice& d) {
         // Pausing is kept as a state, and one that ends up unpaused needs no call.
         d.SetPaused(true);
         d.SetPaused(false);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, as a device opens only once and would carry one case's sources
    // into the next.
    Fixture f;
    c.beforeOpen(f.device);
    EXPECT_EQ(f.opens, 0);
    f.device.Open();
    ASSERT_NE(f.real, nullptr);
    EXPECT_EQ(Lines(*f.real), c.handedOver);
  }
}

TEST(DeferredAudioDeviceTest, AfterTheOpenEveryCallGoesStraightToTheDevice) {
  Fixture f;
  f.device.Open();
  ASSERT_NE(f.real, nullptr);
  f.device.PlayOneShot(1, kClick, 0.5f, 1.2f);
  f.device.Play(2, kMusic, 0.7f, 1.0f, true, 1.0f);
  f.device.SetVolume(2, 0.3f);
  f.device.SetPitch(1, 0.9f);
  f.device.SetPaused(true);
  f.device.Stop(2);
  EXPECT_EQ(Lines(*f.real), (std::vector<std::string>{"oneshot 1 SFX_button v0.50", "play 2 Music_BG v0.70 p1.00 loop in 1.00",
                                                      "volume 2 0.30", "pitch 1 0.90", "paused 1", "stop 2"}));
  EXPECT_STREQ(f.device.Name(), "recording");
}

TEST(DeferredAudioDeviceTest, OpensOnceOnly) {
  Fixture f;
  f.device.Play(2, kMusic, 1.0f, 1.0f, true, 0.0f);
  f.device.Open();
  ASSERT_NE(f.real, nullptr);
  RecordingAudioDevice* first = f.real;
  // Reading the lines also empties the recording, so the check after the second Open sees only
  // what that call added.
  EXPECT_EQ(Lines(*first).size(), 1u);
  f.device.Open();  // every later gesture
  EXPECT_EQ(f.opens, 1);
  EXPECT_EQ(f.real, first);
  EXPECT_TRUE(Lines(*first).empty()) << "the kept music was handed over twice";
}

TEST(DeferredAudioDeviceTest, WithoutADeviceStaysSilentAndDoesNotTryAgain) {
  Fixture f;
  f.fails = true;
  f.device.Play(2, kMusic, 1.0f, 1.0f, true, 0.0f);
  f.device.Open();
  f.device.Open();
  // The failed attempt counts: opened() means that opening was tried, not that there is a device.
  EXPECT_EQ(f.opens, 1);
  EXPECT_TRUE(f.device.opened());
  EXPECT_STREQ(f.device.Name(), "silent");
  // Nothing to forward to: the calls are taken and dropped.
  f.device.PlayOneShot(1, kClick, 1.0f, 1.0f);
  // The test passes here if these calls simply return, although there is no device behind them.
  f.device.Play(2, kMusic, 1.0f, 1.0f, true, 0.0f);
  f.device.Update(1.0f);
  f.device.Stop(2);
}

TEST(DeferredAudioDeviceTest, MusicNotMadeYetIsAskedForBeforeTheOpen) {
  // The clip is made while the player has not touched the page yet, so it is ready when due.
  auto clip = std::make_shared<AudioClip>();
  clip->name = "Music_BG";
  int requests = 0;
  // The maker only counts and never fills in samples, so the clip stays unready and the count
  // shows that Play itself asked for it.
  clip->MakeLater([&requests] { ++requests; });
  Fixture f;
  f.device.Play(2, clip, 1.0f, 1.0f, true, 1.0f);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(f.opens, 0);
}

}  // namespace
