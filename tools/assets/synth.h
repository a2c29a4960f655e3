#pragma once
// The small synthesiser behind every sound: stereo float buffers at 44.1 kHz,
// a few voices (square, triangle, saw, sine, FM, breathy flute), noise drums,
// an echo, loop joining and the mastering that sets every sound's level.

#include <cstdint>
#include <vector>

namespace kirinuma::assets::snd {

constexpr int kRate = 44100;

struct Stereo {
  std::vector<float> l, r;

  Stereo() = default;
  explicit Stereo(std::size_t n) : l(n, 0.0f), r(n, 0.0f) {}
  std::size_t size() const { return l.size(); }
  void Resize(std::size_t n) {
    l.resize(n, 0.0f);
    r.resize(n, 0.0f);
  }
  // Adds one sample, growing the buffer when a voice rings past its end.
  void Add(std::size_t i, float left, float right) {
    if (i >= l.size()) Resize(i + kRate / 2);
    l[i] += left;
    r[i] += right;
  }
  void Mix(const Stereo& other, float gain, std::size_t at = 0);
};

std::size_t Samples(double seconds);

// Deterministic white noise: each sound owns a generator with a fixed seed,
// so every run writes the same bytes.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Next();                       // uniform in [-1, 1)
  float Uniform(float lo, float hi);  // uniform in [lo, hi)
  int UpTo(int n);                    // uniform in 0..n-1

 private:
  std::uint32_t state_;
};

float MidiToHz(float midi);

enum class Wave { kSine, kTriangle, kSquare, kSaw, kFm, kFlute };

struct Instrument {
  Wave wave = Wave::kSine;
  float duty = 0.5f;           // square
  float fm_ratio = 2.0f;       // FM: modulator frequency over carrier
  float fm_index = 0.0f;       // FM: modulation index at the attack
  float fm_decay = 0.0f;       // FM: index falls by this factor per second (e-folding rate)
  float attack = 0.005f;       // seconds
  float decay = 0.2f;          // seconds to fall towards sustain (e-folding)
  float sustain = 1.0f;        // level
  float release = 0.08f;       // seconds
  float vibrato = 0.0f;        // depth in semitones
  float vibrato_rate = 5.0f;   // Hz
  float vibrato_delay = 0.2f;  // seconds before the vibrato sets in
  float lowpass = 0.0f;        // Hz, 0 for none (two-pole)
  int unison = 1;              // detuned copies
  float detune = 0.0f;         // cents between the outermost copies
  float breath = 0.0f;         // flute: noise in the tone
  float tremolo = 0.0f;        // amplitude modulation depth
  float tremolo_rate = 6.0f;   // Hz
  float gate = 1.0f;           // part of the written length held before the release
};

// Adds one note: it holds for gate_samples * instrument.gate, then releases.
// The envelope starts and ends at zero, so a note never clicks.
void AddNote(Stereo& out, std::size_t start, std::size_t gate_samples, float hz,
             const Instrument& inst, float gain, float pan, Noise& noise);

enum class Drum {
  kKick,
  kSnare,
  kHat,
  kOpenHat,
  kTaiko,
  kShime,
  kWoodBlock,
  kShaker,
  kHyoshigi,
  kHeart,
  kCymbal
};

void AddDrum(Stereo& out, std::size_t start, Drum drum, float gain, float pan, Noise& noise);

// An exponentially decaying sine with a pitch glide; the building block of
// clinks, thumps and bubbles.
void AddPing(Stereo& out, std::size_t start, float hz_from, float hz_to, float glide_s,
             float decay_s, float length_s, float gain, float pan);

// Two-pole low-pass over a whole channel, optionally as a loop (run twice
// around so the state at the join is the steady one).
void LowPass(std::vector<float>& x, float hz, bool circular);

// A stereo echo with feedback; for loops it wraps around the join.
void Echo(Stereo& x, float delay_s, float feedback, float mix, bool circular);

// Music loops: everything that rang past loop_length is added onto the head,
// so the waveform runs on across the join.
void WrapTail(Stereo& x, std::size_t loop_length);

// Textures: the buffer holds loop_length plus an overlap; the overlap is
// crossfaded onto the head, so the end flows into the start.
void CrossfadeLoop(Stereo& x, std::size_t loop_length);

// Turns a loop so that it starts where both channels are nearest zero,
// looking at most `search_s` either side of its start: the first play then
// rises from silence without a click, and the join stays where it was in
// the waveform, so it stays seamless.
void RotateToQuietStart(Stereo& x, double search_s);

// Fades both ends of a sound played once.
void FadeEdges(Stereo& x, double fade_in_s, double fade_out_s);

// Scales a sound to the common loudness and keeps its peaks below the
// ceiling with a look-ahead limiter (around the join for loops).
void Master(Stereo& x, bool loop, float ceiling_db);

// Loudness as the game's mixer plays it: the loudest 300 ms window's RMS, in dBFS.
double LoudnessDb(const Stereo& x, bool loop);

std::vector<std::int16_t> ToPcm16(const Stereo& x);  // interleaved

}  // namespace kirinuma::assets::snd
