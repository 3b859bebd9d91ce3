/*
 * Feeds the recording device a fixed run of calls and checks that they come back in order with
 * their arguments, and that the volume kept for each source outlives the drained list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/RecordingAudioDevice.h"

namespace {

using engine::RecordingAudioDevice;
using Kind = RecordingAudioDevice::CallKind;

TEST(RecordingAudioDeviceTest, RecordsCallsInOrderAndTracksEachSourcesVolume) {
  RecordingAudioDevice device;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "SFX_win";

  device.Play(1, clip, 0.8f, 1.0f, true, 0.5f);
  device.PlayOneShot(2, clip, 0.6f, 1.02f);
  // Overrides the 0.8 that Play gave source 1.
  device.SetVolume(1, 0.0f);
  device.Stop(1);

  auto calls = device.Take();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, Kind::Play);
  EXPECT_EQ(calls[0].clip, "SFX_win");
  EXPECT_TRUE(calls[0].loop);
  EXPECT_FLOAT_EQ(calls[0].delay, 0.5f);
  EXPECT_EQ(calls[1].kind, Kind::OneShot);
  EXPECT_EQ(calls[1].source, 2);
  EXPECT_FLOAT_EQ(calls[1].pitch, 1.02f);
  EXPECT_EQ(calls[2].kind, Kind::Volume);
  EXPECT_EQ(calls[3].kind, Kind::Stop);

  // The first Take handed the calls over and emptied the list.
  EXPECT_TRUE(device.Take().empty());
  // Draining keeps the volumes; a source never touched is at full volume.
  EXPECT_FLOAT_EQ(device.Volume(1), 0.0f);
  // A one-shot's volume counts as its source's volume too.
  EXPECT_FLOAT_EQ(device.Volume(2), 0.6f);
  EXPECT_FLOAT_EQ(device.Volume(7), 1.0f);
}

}  // namespace
