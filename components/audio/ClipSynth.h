#pragma once
// The game's sounds, synthesised in code at start-up instead of loaded from files: 22050 Hz mono
// float clips, each named after the clip slot it fills. Every call builds the same samples.
#include <vector>

#include "engine/AudioClip.h"

class ClipSynth {
 public:
  static constexpr int kSampleRate = 22050;

  // One clip per slot of the game's clip table.
  struct Clips {
    engine::AudioClipPtr Music_BG;
    std::vector<engine::AudioClipPtr> Music_Home;
    engine::AudioClipPtr SFX_button;
    engine::AudioClipPtr SFX_popup;
    engine::AudioClipPtr SFX_startBattle;
    engine::AudioClipPtr SFX_win;
    engine::AudioClipPtr SFX_Lose;
    engine::AudioClipPtr SFX_Claim;
    engine::AudioClipPtr SFX_Sell;
    engine::AudioClipPtr SFX_Upgrae;

    // Every clip above (music first), for tools and checks.
    std::vector<engine::AudioClipPtr> All() const;
  };

  static Clips SynthesizeAll();
  // Starts SynthesizeAll on a thread of its own, so the clips are made while the window opens;
  // the next SynthesizeAll hands that result over (waiting for it if need be). Nothing on the
  // web, which has no threads here.
  static void StartSynthesizing();

  static engine::AudioClipPtr Click();          // "SFX_button": a very short tick
  static engine::AudioClipPtr Pop();            // "SFX_popup": a rising bubble pop
  static engine::AudioClipPtr Coin();           // "SFX_Sell": a bright two-note coin ping
  static engine::AudioClipPtr RisingChime();    // "SFX_Upgrae": an upward bell arpeggio
  static engine::AudioClipPtr Fanfare();        // "SFX_win": a short brass fanfare, ~1.5 s
  static engine::AudioClipPtr FallingTone();    // "SFX_Lose": a sad, falling trombone
  static engine::AudioClipPtr DrumHit();        // "SFX_startBattle": a deep drum hit
  static engine::AudioClipPtr Sparkle();        // "SFX_Claim": a cascade of high pings
  // "Music_BG": a seamless ~32 s loop in C major at ~120 bpm (bass, chords, drums, melody).
  static engine::AudioClipPtr BackgroundLoop();
  // "Music_Home_1" and "Music_Home_2": 16 s seamless variations on the background tune.
  static std::vector<engine::AudioClipPtr> HomeVariations();
};
