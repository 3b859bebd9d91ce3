#include "components/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <deque>
#include <functional>
#include <mutex>
#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <thread>
#endif

namespace {

constexpr int kRate = ClipSynth::kSampleRate;
constexpr double kPhaseUnit = 4294967296.0;  // one cycle of a 32-bit phase
using Samples = std::vector<float>;

std::size_t ToSamples(double seconds) {
  return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * kRate + 0.5);
}

double MidiToHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// One sine period read with linear interpolation: far cheaper than std::sin per sample, which
// matters for the half-minute music loops built at start-up (also in the browser). Holding the
// table pointer keeps the hot loops free of the static's initialisation check.
class Sine {
 public:
  Sine() : table_(Table().data()) {}
  float operator()(uint32_t phase) const {
    const uint32_t index = phase >> kFracBits;
    const float frac = float(phase & kFracMask) * (1.0f / float(kFracMask + 1));
    const float a = table_[index];
    return a + (table_[index + 1] - a) * frac;
  }
  // sin² over a quarter period: a soft 0→1 curve for fades, x in [0, 1].
  float Ease(float x) const {
    const float s = (*this)(static_cast<uint32_t>(std::clamp(x, 0.0f, 1.0f) * 1073741823.0f));
    return s * s;
  }

 private:
  static constexpr int kBits = 11;
  static constexpr int kFracBits = 32 - kBits;
  static constexpr uint32_t kFracMask = (1u << kFracBits) - 1;
  using Values = std::array<float, (1 << kBits) + 1>;
  static const Values& Table() {
    static const Values values = [] {
      Values v{};
      for (int i = 0; i <= (1 << kBits); ++i) {
        v[i] = float(std::sin(6.283185307179586 * i / (1 << kBits)));
      }
      return v;
    }();
    return values;
  }
  const float* table_;
};

// Deterministic noise (no shared random state, so every synthesis gives the same samples).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return float(int32_t(state_)) * (1.0f / 2147483648.0f);
  }
  uint32_t NextInt(uint32_t bound) {
    Next();
    return (state_ >> 8) % bound;
  }

 private:
  uint32_t state_;
};

struct Partial {
  float ratio;  // multiple of the note's frequency
  float amp;
};

// A timbre: a few partials under an attack / exponential decay / release envelope.
struct Voice {
  std::vector<Partial> partials;
  float attack = 0.005f;   // seconds
  float decay = 0.0f;      // seconds to fall to 1/e; 0 holds the level
  float release = 0.03f;   // seconds faded to silence at the note's end
  float brightDecay = 0;   // higher partials die sooner: decay / ratio^brightDecay
};

struct Note {
  double freq;
  std::size_t length;       // samples, release included
  double glideTo = 0;       // end frequency of an exponential slide; 0 = steady
  double vibratoHz = 0;
  double vibratoDepth = 0;  // fraction of the frequency
};

Samples Render(const Voice& v, const Note& n) {
  const Sine sine;
  Samples out(n.length, 0.0f);
  if (n.length == 0) return out;
  const double endFreq = n.glideTo > 0 ? n.glideTo : n.freq;
  const double incStep = std::pow(endFreq / n.freq, 1.0 / double(n.length));
  const uint32_t vibInc = uint32_t(n.vibratoHz / kRate * kPhaseUnit);
  for (const Partial& p : v.partials) {
    // Partials above the band would fold back as harsh aliases.
    if (std::max(n.freq, endFreq) * p.ratio >= 0.45 * kRate) continue;
    const double decay = v.decay > 0 ? v.decay / std::pow(p.ratio, v.brightDecay) : 0;
    const float fall = decay > 0 ? float(std::exp(-1.0 / (decay * kRate))) : 1.0f;
    // A decaying partial is rendered only until it has fallen 80 dB.
    const std::size_t length =
        decay > 0 ? std::min(n.length, ToSamples(decay * std::log(1e4 * p.amp))) : n.length;
    double inc = n.freq * p.ratio / kRate * kPhaseUnit;
    uint32_t phase = 0;
    float level = p.amp;
    float* o = out.data();
    if (vibInc == 0 && n.glideTo <= 0) {
      // Steady pitch (every music note), four samples a turn with their own decay levels, so
      // the decay multiply does not chain one sample to the next.
      const uint32_t step = uint32_t(inc);
      const float fall4 = (fall * fall) * (fall * fall);
      float l0 = level, l1 = l0 * fall, l2 = l1 * fall, l3 = l2 * fall;
      std::size_t i = 0;
      for (; i + 4 <= length; i += 4, phase += 4 * step) {
        o[i] += l0 * sine(phase);
        o[i + 1] += l1 * sine(phase + step);
        o[i + 2] += l2 * sine(phase + 2 * step);
        o[i + 3] += l3 * sine(phase + 3 * step);
        l0 *= fall4;
        l1 *= fall4;
        l2 *= fall4;
        l3 *= fall4;
      }
      for (level = l0; i < length; ++i, phase += step, level *= fall) {
        o[i] += level * sine(phase);
      }
      continue;
    }
    uint32_t vibPhase = 0;
    for (std::size_t i = 0; i < length; ++i) {
      o[i] += level * sine(phase);
      double step = inc;
      if (vibInc != 0) {
        step *= 1.0 + n.vibratoDepth * sine(vibPhase);
        vibPhase += vibInc;
      }
      phase += uint32_t(step);
      inc *= incStep;
      level *= fall;
    }
  }
  const std::size_t attack = std::min(n.length, std::max<std::size_t>(1, ToSamples(v.attack)));
  for (std::size_t i = 0; i < attack; ++i) out[i] *= sine.Ease(float(i) / float(attack));
  const std::size_t release = std::min(n.length, std::max<std::size_t>(1, ToSamples(v.release)));
  for (std::size_t i = 0; i < release; ++i) {
    out[n.length - 1 - i] *= sine.Ease(float(i) / float(release));
  }
  return out;
}

// Adds `sound` at `start`; with `wrap`, what runs past the end continues at the beginning, so a
// loop's last notes ring on into its first bar and the seam cannot be heard.
void Mix(Samples& out, std::size_t start, const Samples& sound, float gain, bool wrap = false) {
  const std::size_t size = out.size();
  if (size == 0 || (!wrap && start >= size)) return;
  start %= size;
  // Contiguous spans (no per-sample bounds test) so the compiler can vectorise the adds.
  for (std::size_t done = 0; done < sound.size(); start = 0) {
    const std::size_t span = std::min(sound.size() - done, size - start);
    float* to = out.data() + start;
    const float* from = sound.data() + done;
    for (std::size_t i = 0; i < span; ++i) to[i] += gain * from[i];
    done += span;
    if (!wrap) break;
  }
}

// A filtered, decaying noise burst: `lowpass` in (0, 1] smooths it, `highpass` thins it out.
Samples NoiseBurst(uint32_t seed, double seconds, float decay, float lowpass, bool highpass) {
  const Sine sine;
  Noise noise(seed);
  Samples out(ToSamples(seconds));
  const float fall = float(std::exp(-1.0 / (decay * kRate)));
  float level = 1.0f, smooth = 0.0f, previous = 0.0f;
  const std::size_t attack = std::min<std::size_t>(out.size(), 22);
  for (std::size_t i = 0; i < out.size(); ++i) {
    smooth += lowpass * (noise.Next() - smooth);
    const float x = highpass ? smooth - previous : smooth;
    previous = smooth;
    out[i] = x * level * (i < attack ? sine.Ease(float(i) / float(attack)) : 1.0f);
    level *= fall;
  }
  if (!out.empty()) out.back() = 0.0f;
  return out;
}

// Loudness in dBFS: for music the RMS of the whole loop; for an effect the RMS of its loudest
// 50 ms, since a short sound is heard at its strongest moment, not averaged with its tail.
double LoudnessDb(const Samples& s, ClipSynth::Kind kind) {
  if (s.empty()) return -200.0;
  const std::size_t n = s.size();
  double loudest = 0;
  if (kind == ClipSynth::Kind::Music) {
    // Four sums side by side, so the adds do not wait on one another.
    std::array<double, 4> sums{};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      for (std::size_t k = 0; k < 4; ++k) sums[k] += double(s[i + k]) * s[i + k];
    }
    for (; i < n; ++i) sums[0] += double(s[i]) * s[i];
    loudest = (sums[0] + sums[1] + sums[2] + sums[3]) / double(n);
  } else {
    // A running sum over the window, one step a sample.
    const std::size_t window = std::min(n, ToSamples(0.05));
    double sum = 0;
    for (std::size_t i = 0; i < window; ++i) sum += double(s[i]) * s[i];
    loudest = sum;
    for (std::size_t i = window; i < n; ++i) {
      sum += double(s[i]) * s[i] - double(s[i - window]) * s[i - window];
      loudest = std::max(loudest, sum);
    }
    loudest /= double(window);
  }
  return 10.0 * std::log10(std::max(loudest, 1e-20));
}

// Holds every sample under `ceiling` by turning the gain down smoothly around the few peaks
// above it (a 2 ms look-ahead limiter), instead of clipping them flat.
void Limit(Samples& s, float ceiling) {
  const std::size_t n = s.size();
  const std::size_t half = 22;  // ~1 ms each way
  if (std::none_of(s.begin(), s.end(), [ceiling](float x) { return std::abs(x) > ceiling; })) {
    return;
  }
  std::vector<float> need(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float a = std::abs(s[i]);
    need[i] = a > ceiling ? ceiling / a : 1.0f;
  }
  // The lowest gain needed within 2·half samples either side, then averaged over half samples
  // either side: each value averaged in at i already covers i, so the gain at i never exceeds
  // what i needs.
  std::vector<float> hold(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i >= 2 * half ? i - 2 * half : 0, to = std::min(n, i + 2 * half + 1);
    hold[i] = *std::min_element(need.begin() + std::ptrdiff_t(from),
                                need.begin() + std::ptrdiff_t(to));
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i >= half ? i - half : 0, to = std::min(n, i + half + 1);
    double sum = 0;
    for (std::size_t j = from; j < to; ++j) sum += hold[j];
    s[i] *= float(sum / double(to - from));
  }
}

// Brings a clip to the loudness of its kind, so clips of one kind sound equally loud and each
// kind sits where it should in the mix (music under rewards, clicks between), keeps every peak
// at least 1 dB under full scale, and rounds it to 16 bits.
std::vector<int16_t> Level(Samples& s, ClipSynth::Kind kind) {
  const double target = ClipSynth::TargetLoudnessDb(kind);
  const float gain = float(std::pow(10.0, (target - LoudnessDb(s, kind)) / 20.0));
  const float ceiling = float(std::pow(10.0, ClipSynth::kCeilingDb / 20.0));
  float peak = 0.0f;
  for (float x : s) peak = std::max(peak, std::abs(x));
  float scale = gain * 32767.0f;
  if (peak * gain > ceiling) {
    for (float& x : s) x *= gain;
    Limit(s, ceiling);
    scale = 32767.0f;
  }
  std::vector<int16_t> pcm(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float v = std::clamp(s[i] * scale, -32767.0f, 32767.0f);
    pcm[i] = int16_t(v + (v < 0.0f ? -0.5f : 0.5f));  // to the nearest step
  }
  return pcm;
}

std::shared_ptr<engine::AudioClip> NamedClip(const char* name) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->sampleRate = kRate;
  return clip;
}

std::shared_ptr<engine::AudioClip> MakeClip(const char* name, Samples samples,
                                            ClipSynth::Kind kind) {
  auto clip = NamedClip(name);
  clip->samples = Level(samples, kind);
  return clip;
}

Samples Silence(double seconds) { return Samples(ToSamples(seconds), 0.0f); }

// ---- timbres ----
// The tables below are never destroyed: a clip may still be in the making on the worker thread
// while the process exits.

const Voice& Bell() {
  static const Voice& v =
      *new Voice{{{1, 1}, {2, 0.4f}, {3, 0.18f}, {4.2f, 0.08f}}, 0.002f, 0.25f, 0.08f, 1.0f};
  return v;
}
const Voice& Brass(float release) {
  static const Voice& shortNote = *new Voice{
      {{1, 1}, {2, 0.5f}, {3, 0.33f}, {4, 0.22f}, {5, 0.15f}, {6, 0.1f}}, 0.02f, 0, 0.04f, 0};
  static const Voice& longNote = *new Voice([] {
    Voice v = shortNote;
    v.release = 0.35f;
    return v;
  }());
  return release > 0.1f ? longNote : shortNote;
}

// ---- music ----

constexpr std::size_t kEighth = 5500;  // samples: 8 eighths = one 2-second bar, ~120 bpm
constexpr std::size_t kBar = 8 * kEighth;

struct Bar {
  int root;                              // bass root, MIDI
  std::array<int, 3> chord;              // mid-register triad, MIDI
  std::vector<std::pair<int, int>> tune; // (MIDI or 0 for a rest, eighths), 8 eighths in all
};

// C G Am F C G F G | F G Em Am F G C G — the last G leads back into the first C.
const std::vector<Bar>& Tune() {
  static const std::vector<Bar>& bars = *new std::vector<Bar>{
      {36, {60, 64, 67}, {{76, 2}, {79, 1}, {76, 1}, {72, 2}, {74, 2}}},
      {43, {59, 62, 67}, {{74, 2}, {71, 1}, {74, 1}, {79, 3}, {0, 1}}},
      {45, {60, 64, 69}, {{72, 2}, {76, 1}, {81, 1}, {81, 2}, {79, 2}}},
      {41, {60, 65, 69}, {{77, 2}, {76, 1}, {77, 1}, {81, 3}, {0, 1}}},
      {36, {60, 64, 67}, {{79, 2}, {76, 1}, {79, 1}, {84, 2}, {79, 2}}},
      {43, {59, 62, 67}, {{74, 2}, {79, 1}, {74, 1}, {71, 2}, {74, 2}}},
      {41, {60, 65, 69}, {{81, 2}, {79, 1}, {77, 1}, {76, 2}, {77, 2}}},
      {43, {59, 62, 67}, {{79, 2}, {77, 1}, {74, 1}, {71, 3}, {0, 1}}},
      {41, {60, 65, 69}, {{0, 1}, {69, 1}, {72, 1}, {77, 1}, {81, 2}, {79, 2}}},
      {43, {59, 62, 67}, {{79, 2}, {77, 1}, {74, 1}, {71, 2}, {74, 2}}},
      {40, {59, 64, 67}, {{76, 2}, {79, 1}, {83, 1}, {83, 2}, {81, 2}}},
      {45, {60, 64, 69}, {{81, 3}, {76, 1}, {72, 2}, {76, 2}}},
      {41, {60, 65, 69}, {{77, 2}, {81, 1}, {84, 1}, {84, 2}, {81, 2}}},
      {43, {59, 62, 67}, {{83, 2}, {79, 1}, {83, 1}, {86, 2}, {83, 2}}},
      {36, {60, 64, 67}, {{84, 5}, {0, 1}, {79, 1}, {76, 1}}},
      {43, {59, 62, 67}, {{71, 2}, {74, 1}, {79, 1}, {77, 2}, {74, 2}}},
  };
  return bars;
}

struct Arrangement {
  bool drums = false;
  bool stabs = false;   // off-beat chord plucks
  bool pad = false;     // soft held chords
  bool arpeggio = false;
  bool melody = false;
  const Voice* lead = nullptr;
};

// Renders bars into a seamless loop. The same note comes back many times, so each distinct
// (timbre, pitch, length) is synthesised once and then only mixed.
class LoopRenderer {
 public:
  Samples RenderLoop(std::size_t firstBar, std::size_t barCount, const Arrangement& a) {
    Samples out(barCount * kBar, 0.0f);
    for (std::size_t b = 0; b < barCount; ++b) {
      const Bar& bar = Tune()[firstBar + b];
      const std::size_t start = b * kBar;
      AddBass(out, start, bar.root);
      if (a.pad) AddChord(out, start, Pad(), bar.chord, kBar + kEighth, 0.05f);
      if (a.stabs) {
        for (std::size_t e = 1; e < 8; e += 2) {
          AddChord(out, start + e * kEighth, Keys(), bar.chord, kEighth * 6 / 10, 0.09f);
        }
      }
      if (a.arpeggio) {
        const std::array<int, 8> order = {0, 1, 2, 3, 2, 1, 3, 1};
        for (std::size_t e = 0; e < 8; ++e) {
          const int i = order[e];
          const int n = i == 3 ? bar.chord[0] + 12 : bar.chord[i];
          Add(out, start + e * kEighth, Bell(), n + 12, kEighth * 3, 0.1f);
        }
      }
      if (a.drums) AddDrums(out, start);
      if (a.melody) {
        std::size_t e = 0;
        for (const auto& [midi, eighths] : bar.tune) {
          if (midi != 0) {
            Add(out, start + e * kEighth, *a.lead, midi, eighths * kEighth * 92 / 100, 0.3f);
          }
          e += std::size_t(eighths);
        }
      }
    }
    return out;
  }

  static const Voice& Lead() {
    static const Voice& v = *new Voice{{{1, 1}, {2, 0.25f}, {3, 0.12f}}, 0.015f, 0.7f, 0.06f, 0.5f};
    return v;
  }

 private:
  static const Voice& BassVoice() {
    static const Voice& v = *new Voice{{{1, 1}, {2, 0.35f}, {3, 0.1f}}, 0.006f, 0.35f, 0.05f, 0.5f};
    return v;
  }
  static const Voice& Keys() {
    static const Voice& v = *new Voice{{{1, 1}, {2, 0.3f}, {4, 0.08f}}, 0.004f, 0.15f, 0.03f, 1.0f};
    return v;
  }
  static const Voice& Pad() {
    static const Voice& v = *new Voice{{{1, 1}, {2, 0.25f}}, 0.12f, 0, 0.3f, 0};
    return v;
  }

  void AddBass(Samples& out, std::size_t start, int root) {
    // (offset, interval, length) in eighths: root, fifth, root, octave, fifth.
    static const std::array<std::array<int, 3>, 5> pattern = {
        {{0, 0, 2}, {2, 7, 1}, {3, 0, 1}, {4, 12, 2}, {6, 7, 2}}};
    for (const auto& [offset, interval, eighths] : pattern) {
      Add(out, start + std::size_t(offset) * kEighth, BassVoice(), root + interval,
          std::size_t(eighths) * kEighth * 85 / 100, 0.32f);
    }
  }

  void AddDrums(Samples& out, std::size_t start) {
    if (kick_.empty()) {
      const Voice body{{{1, 1}}, 0.002f, 0.09f, 0.05f, 0};
      kick_ = Render(body, {150, ToSamples(0.22), 45});
      hat_ = NoiseBurst(7, 0.05, 0.012f, 1.0f, true);
    }
    Mix(out, start, kick_, 0.3f, true);
    Mix(out, start + 4 * kEighth, kick_, 0.3f, true);
    for (std::size_t e = 1; e < 8; e += 2) Mix(out, start + e * kEighth, hat_, 0.07f, true);
  }

  const Samples& NoteSound(const Voice& voice, int midi, std::size_t length) {
    const auto key = std::make_tuple(&voice, midi, length);
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, Render(voice, {MidiToHz(midi), length})).first;
    return it->second;
  }

  void Add(Samples& out, std::size_t at, const Voice& voice, int midi, std::size_t length,
           float gain) {
    Mix(out, at, NoteSound(voice, midi, length), gain, true);
  }

  // Chords repeat bar after bar: mixing the three notes once per chord saves most of the adds.
  void AddChord(Samples& out, std::size_t at, const Voice& voice, const std::array<int, 3>& chord,
                std::size_t length, float gain) {
    const auto key = std::make_tuple(&voice, chord, length);
    auto it = chords_.find(key);
    if (it == chords_.end()) {
      Samples sound(length, 0.0f);
      for (int midi : chord) Mix(sound, 0, NoteSound(voice, midi, length), 1.0f);
      it = chords_.emplace(key, std::move(sound)).first;
    }
    Mix(out, at, it->second, gain, true);
  }

  std::map<std::tuple<const Voice*, int, std::size_t>, Samples> notes_;
  std::map<std::tuple<const Voice*, std::array<int, 3>, std::size_t>, Samples> chords_;
  Samples kick_;
  Samples hat_;
};

}  // namespace

namespace {

std::shared_ptr<engine::AudioClip> MakeClick() {
  Samples s = Silence(0.045);
  const Voice tick{{{1, 1}}, 0.001f, 0.006f, 0.012f, 0};
  const Voice body{{{1, 1}}, 0.001f, 0.014f, 0.012f, 0};
  Mix(s, 0, Render(tick, {2200, s.size()}), 0.6f);
  Mix(s, 0, Render(body, {900, s.size()}), 0.8f);
  return MakeClip("SFX_button", std::move(s), ClipSynth::Kind::Ui);
}

std::shared_ptr<engine::AudioClip> MakePop() {
  const Voice bubble{{{1, 1}, {2, 0.2f}}, 0.002f, 0.04f, 0.03f, 0};
  Samples s = Render(bubble, {380, ToSamples(0.11), 1100});
  return MakeClip("SFX_popup", std::move(s), ClipSynth::Kind::Ui);
}

std::shared_ptr<engine::AudioClip> MakeCoin() {
  // B5 then a longer E6, with the odd partials of a square wave for that bright arcade ring.
  const std::vector<Partial> square = {{1, 1}, {3, 0.3f}, {5, 0.12f}};
  const Voice first{square, 0.002f, 0, 0.012f, 0};
  const Voice second{square, 0.002f, 0.16f, 0.12f, 0.5f};
  Samples s = Silence(0.585);
  Mix(s, 0, Render(first, {MidiToHz(83), ToSamples(0.09)}), 1.0f);
  Mix(s, ToSamples(0.085), Render(second, {MidiToHz(88), ToSamples(0.5)}), 1.0f);
  return MakeClip("SFX_Sell", std::move(s), ClipSynth::Kind::Event);
}

std::shared_ptr<engine::AudioClip> MakeRisingChime() {
  Samples s = Silence(0.92);
  const std::array<int, 4> notes = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const double length = i + 1 == notes.size() ? 0.71 : 0.5;
    Mix(s, ToSamples(0.07 * double(i)), Render(Bell(), {MidiToHz(notes[i]), ToSamples(length)}),
        1.0f);
  }
  return MakeClip("SFX_Upgrae", std::move(s), ClipSynth::Kind::Event);
}

std::shared_ptr<engine::AudioClip> MakeFanfare() {
  Samples s = Silence(1.5);
  struct Step {
    int midi;
    double at, length;
  };
  // G4 C5 E5 G5 — E5 G5, the last held over a C major chord.
  const std::array<Step, 6> steps = {
      {{67, 0.0, 0.12}, {72, 0.12, 0.12}, {76, 0.24, 0.12}, {79, 0.36, 0.3},
       {76, 0.66, 0.12}, {79, 0.78, 0.72}}};
  for (const Step& st : steps) {
    const bool last = st.length > 0.5;
    Note n{MidiToHz(st.midi), ToSamples(st.length)};
    if (last) {
      n.vibratoHz = 5.5;
      n.vibratoDepth = 0.006;
    }
    Mix(s, ToSamples(st.at), Render(Brass(last ? 0.35f : 0.04f), n), 1.0f);
  }
  for (int midi : {60, 64, 67}) {
    Mix(s, ToSamples(0.78), Render(Brass(0.35f), {MidiToHz(midi), ToSamples(0.72)}), 0.35f);
  }
  return MakeClip("SFX_win", std::move(s), ClipSynth::Kind::Event);
}

std::shared_ptr<engine::AudioClip> MakeFallingTone() {
  // Three falling steps, then a long note sliding down with a wobble.
  const Voice horn{{{1, 1}, {2, 0.45f}, {3, 0.25f}, {4, 0.1f}}, 0.03f, 0, 0.08f, 0};
  Samples s = Silence(1.7);
  const std::array<int, 3> steps = {67, 66, 65};  // G4 F#4 F4
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Mix(s, ToSamples(0.3 * double(i)), Render(horn, {MidiToHz(steps[i]), ToSamples(0.28)}), 1.0f);
  }
  Voice tail = horn;
  tail.release = 0.3f;
  Note slide{MidiToHz(64), ToSamples(0.8), MidiToHz(64) * 0.85, 5.0, 0.02};
  Mix(s, ToSamples(0.9), Render(tail, slide), 1.0f);
  return MakeClip("SFX_Lose", std::move(s), ClipSynth::Kind::Event);
}

std::shared_ptr<engine::AudioClip> MakeDrumHit() {
  Samples s = Silence(0.6);
  const Voice body{{{1, 1}, {1.5f, 0.3f}}, 0.002f, 0.18f, 0.1f, 1.0f};
  Mix(s, 0, Render(body, {160, s.size(), 48}), 1.0f);
  Mix(s, 0, NoiseBurst(11, 0.25, 0.05f, 0.3f, false), 0.9f);
  return MakeClip("SFX_startBattle", std::move(s), ClipSynth::Kind::Event);
}

std::shared_ptr<engine::AudioClip> MakeSparkle() {
  Samples s = Silence(0.8);
  const std::array<int, 8> pentatonic = {84, 86, 88, 91, 93, 96, 98, 100};  // C6 .. E7
  const Voice ping{{{1, 1}, {2, 0.3f}, {3, 0.1f}}, 0.002f, 0.1f, 0.06f, 1.0f};
  Noise pick(3);
  for (int i = 0; i < 9; ++i) {
    // Drifts upward: each ping comes from a window that climbs the scale.
    const int note = pentatonic[std::min<std::size_t>(7, std::size_t(i / 2) + pick.NextInt(3))];
    Mix(s, ToSamples(0.055 * i), Render(ping, {MidiToHz(note), ToSamples(0.3)}),
        1.0f - 0.05f * float(i));
  }
  return MakeClip("SFX_Claim", std::move(s), ClipSynth::Kind::Event);
}

Arrangement FullBand() {
  Arrangement a;
  a.drums = a.stabs = a.pad = a.melody = true;
  a.lead = &LoopRenderer::Lead();
  return a;
}

// The home variations share most notes with the background loop, so one renderer (one cache of
// notes) serves all three when they are built together.
std::vector<std::shared_ptr<engine::AudioClip>> RenderHomeVariations(LoopRenderer& renderer) {
  Arrangement calm;  // first half of the tune on soft chords and a bell
  calm.pad = calm.melody = true;
  calm.lead = &Bell();
  Arrangement bed;  // second half as rolling arpeggios, no tune
  bed.pad = bed.arpeggio = bed.drums = true;
  const std::size_t half = Tune().size() / 2;
  return {MakeClip("Music_Home_1", renderer.RenderLoop(0, half, calm), ClipSynth::Kind::Music),
          MakeClip("Music_Home_2", renderer.RenderLoop(half, half, bed), ClipSynth::Kind::Music)};
}

std::shared_ptr<engine::AudioClip> MakeBackground(LoopRenderer* shared = nullptr) {
  Samples loop;
  if (shared) {
    loop = shared->RenderLoop(0, Tune().size(), FullBand());
  } else {
    LoopRenderer own;  // its notes are let go before the loop is rounded to 16 bits
    loop = own.RenderLoop(0, Tune().size(), FullBand());
  }
  return MakeClip("Music_BG", std::move(loop), ClipSynth::Kind::Music);
}

}  // namespace

engine::AudioClipPtr ClipSynth::Click() { return MakeClick(); }
engine::AudioClipPtr ClipSynth::Pop() { return MakePop(); }
engine::AudioClipPtr ClipSynth::Coin() { return MakeCoin(); }
engine::AudioClipPtr ClipSynth::RisingChime() { return MakeRisingChime(); }
engine::AudioClipPtr ClipSynth::Fanfare() { return MakeFanfare(); }
engine::AudioClipPtr ClipSynth::FallingTone() { return MakeFallingTone(); }
engine::AudioClipPtr ClipSynth::DrumHit() { return MakeDrumHit(); }
engine::AudioClipPtr ClipSynth::Sparkle() { return MakeSparkle(); }
engine::AudioClipPtr ClipSynth::BackgroundLoop() { return MakeBackground(); }

std::vector<engine::AudioClipPtr> ClipSynth::HomeVariations() {
  LoopRenderer renderer;
  const auto made = RenderHomeVariations(renderer);
  return {made.begin(), made.end()};
}

double ClipSynth::TargetLoudnessDb(Kind kind) {
  switch (kind) {
    case Kind::Ui: return -15.0;
    case Kind::Event: return -11.0;
    case Kind::Music: return -20.0;
  }
  return -20.0;
}

ClipSynth::Clips ClipSynth::SynthesizeAll() {
  Clips c;
  LoopRenderer renderer;
  c.Music_BG = MakeBackground(&renderer);
  const auto home = RenderHomeVariations(renderer);
  c.Music_Home.assign(home.begin(), home.end());
  c.SFX_button = Click();
  c.SFX_popup = Pop();
  c.SFX_startBattle = DrumHit();
  c.SFX_win = Fanfare();
  c.SFX_Lose = FallingTone();
  c.SFX_Claim = Sparkle();
  c.SFX_Sell = Coin();
  c.SFX_Upgrae = RisingChime();
  return c;
}

namespace {

using MadeClips = std::vector<std::shared_ptr<engine::AudioClip>>;

// Clips that are handed out at once and filled in when made.
struct Job {
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  std::function<MadeClips()> make;  // the finished clips, in the order of `clips`
  bool queued = false;
};

// The run's clips. Effects and the background music are queued at once; the home variations,
// which the game never plays, only when something asks for them. A worker thread makes what is
// queued; without threads (the browser) MakePending does, a clip a frame.
class Maker {
 public:
  static Maker& Get() {
    static Maker maker;
    return maker;
  }
  const ClipSynth::Clips& Clips() const { return clips_; }

  bool MakePending() {
    Job* job = nullptr;
    {
      // A worker makes them. Read without the lock: set once before the maker is handed out,
      // and a child process forked while the worker held the lock must not wait on it.
      if (threaded_) return false;
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) return false;
      if (!framesSeen_) {
        framesSeen_ = true;  // the first frame is never held up
        return false;
      }
      job = queue_.front();
      queue_.pop_front();
    }
    Run(*job);
    return true;
  }

  ~Maker() {
#ifndef __EMSCRIPTEN__
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
#endif
  }

 private:
  Maker() {
    Add({&clips_.SFX_button}, {"SFX_button"}, [] { return MadeClips{MakeClick()}; });
    Add({&clips_.SFX_popup}, {"SFX_popup"}, [] { return MadeClips{MakePop()}; });
    Add({&clips_.SFX_Sell}, {"SFX_Sell"}, [] { return MadeClips{MakeCoin()}; });
    Add({&clips_.SFX_Upgrae}, {"SFX_Upgrae"}, [] { return MadeClips{MakeRisingChime()}; });
    Add({&clips_.SFX_win}, {"SFX_win"}, [] { return MadeClips{MakeFanfare()}; });
    Add({&clips_.SFX_startBattle}, {"SFX_startBattle"}, [] { return MadeClips{MakeDrumHit()}; });
    Add({&clips_.SFX_Lose}, {"SFX_Lose"}, [] { return MadeClips{MakeFallingTone()}; });
    Add({&clips_.SFX_Claim}, {"SFX_Claim"}, [] { return MadeClips{MakeSparkle()}; });
    Add({&clips_.Music_BG}, {"Music_BG"}, [] { return MadeClips{MakeBackground()}; });
    clips_.Music_Home.resize(2);
    Job& home = Add({&clips_.Music_Home[0], &clips_.Music_Home[1]},
                    {"Music_Home_1", "Music_Home_2"}, [] {
                      LoopRenderer renderer;
                      return RenderHomeVariations(renderer);
                    });
    for (Job& job : jobs_) {
      if (&job != &home) Queue(job);
    }
#ifndef __EMSCRIPTEN__
    try {
      worker_ = std::thread([this] { Work(); });
      threaded_ = true;
    } catch (...) {
      // No thread to be had: MakePending makes them on the frames.
    }
#endif
  }

  Job& Add(std::vector<engine::AudioClipPtr*> slots, std::vector<const char*> names,
           std::function<MadeClips()> make) {
    Job& job = jobs_.emplace_back();
    job.make = std::move(make);
    for (std::size_t i = 0; i < slots.size(); ++i) {
      auto clip = NamedClip(names[i]);
      clip->MakeLater([this, &job] { Queue(job); });
      job.clips.push_back(clip);
      *slots[i] = clip;
    }
    return job;
  }

  void Queue(Job& job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (job.queued) return;
      job.queued = true;
      queue_.push_back(&job);
    }
#ifndef __EMSCRIPTEN__
    wake_.notify_one();
#endif
  }

  static void Run(Job& job) {
    MadeClips made = job.make();
    for (std::size_t i = 0; i < job.clips.size() && i < made.size(); ++i) {
      job.clips[i]->samples = std::move(made[i]->samples);
      job.clips[i]->MarkReady();
    }
  }

#ifndef __EMSCRIPTEN__
  void Work() {
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = queue_.front();
        queue_.pop_front();
      }
      Run(*job);
    }
  }
  std::thread worker_;
  std::condition_variable wake_;
  bool stopping_ = false;
#endif

  ClipSynth::Clips clips_;
  std::deque<Job> jobs_;  // a deque keeps each job where it is as more are added
  std::mutex mutex_;
  std::deque<Job*> queue_;
  bool threaded_ = false;
  bool framesSeen_ = false;
};

}  // namespace

void ClipSynth::StartSynthesizing() { Maker::Get(); }

const ClipSynth::Clips& ClipSynth::Shared() { return Maker::Get().Clips(); }

bool ClipSynth::MakePending() { return Maker::Get().MakePending(); }

std::vector<engine::AudioClipPtr> ClipSynth::Clips::All() const {
  std::vector<engine::AudioClipPtr> all = {Music_BG};
  all.insert(all.end(), Music_Home.begin(), Music_Home.end());
  for (const auto& clip : {SFX_button, SFX_popup, SFX_startBattle, SFX_win, SFX_Lose, SFX_Claim,
                           SFX_Sell, SFX_Upgrae}) {
    all.push_back(clip);
  }
  return all;
}
