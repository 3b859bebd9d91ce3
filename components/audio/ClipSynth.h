#pragma once
// The game's sounds, synthesised in code instead of loaded from files: 22050 Hz mono 16-bit
// clips, each named after the clip slot it fills. Every call builds the same samples.
#include <vector>

#include "engine/AudioClip.h"

class ClipSynth {
 public:
  static constexpr int kSampleRate = 22050;
  // The music is built of 2-second bars (8 eighths at ~120 bpm).
  static constexpr int kBarSamples = 44000;
  // No sample comes closer to full scale than this.
  static constexpr double kCeilingDb = -1.2;

  // Clips of one kind are brought to one loudness (dBFS): music as the RMS of the whole loop,
  // effects as the RMS of their loudest 50 ms.
  enum class Kind { Ui, Event, Music };
  static double TargetLoudnessDb(Kind kind);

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

  // Every clip, made now on the calling thread (tools, checks).
  static Clips SynthesizeAll();

  // The run's clips, handed out at once and made in the background: the effects and the
  // background music on a worker thread (on the web, one clip a frame through MakePending), the
  // home variations, which the game never plays, only when first requested. A clip is not
  // Ready() until made; same samples as SynthesizeAll.
  static const Clips& Shared();
  // Starts making the shared clips early (while the window opens).
  static void StartSynthesizing();
  // Without a worker thread: makes the next clip waiting, once a frame after the first.
  // Returns whether it made one.
  static bool MakePending();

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
