#pragma once
// A small step sequencer: tunes written as notes in the code, rendered
// through the synthesiser. A step is a sixteenth note.

#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

namespace kirinuma::assets::snd {

// One voice's line. Notes are written "a4:4 d5:2 -:2 d4+a4+e5:16": a pitch
// (c d e f g a b, then # or b, then the octave), "-" for a rest, "+" to stack
// a chord, ":n" for the length in steps (kept for the following notes until
// changed). "|" may separate bars; it is only for the reader.
struct Part {
  Instrument inst;
  std::string notes;
  float gain = 0.3f;
  float pan = 0.0f;
  int transpose = 0;  // semitones
  int times = 1;      // the line is played this often in a row
  int at = 0;         // the step it starts on
};

// A drum line, one character per step: k kick, s snare, h hat, o open hat,
// t taiko, m shime, w wood block, x shaker, y hyoshigi, p heartbeat,
// c cymbal, "." nothing; upper case is accented. Spaces and "|" are ignored.
struct Beat {
  std::string pattern;
  float gain = 0.4f;
  float pan = 0.0f;
  int times = 1;
  int at = 0;
};

struct Song {
  double bpm = 120.0;
  int steps = 64;  // length; a loop repeats exactly these steps
  bool loop = false;
  double ring_s = 0.6;  // a sound played once rings on this long after its last step
  std::vector<Part> parts;
  std::vector<Beat> beats;
  float echo_steps = 3;  // echo delay in steps (0 for none)
  float echo_feedback = 0.3f;
  float echo_mix = 0.2f;
  std::uint32_t seed = 1;
};

std::size_t StepSamples(double bpm);

// The song's waveform before mastering; a loop is exactly steps long and
// runs on across its join.
Stereo RenderSong(const Song& song);

// Broken chords: one chord per group of `steps_per_chord` steps, its notes
// picked in the order `order` gives (indices into the chord), each lasting
// `step_len` steps. Chords are written "d4+a4+e5".
std::string Arpeggio(const std::vector<std::string>& chords, const std::vector<int>& order,
                     int step_len, int steps_per_chord);

// Each chord struck again every `step_len` steps, for stabs.
std::string Repeated(const std::vector<std::string>& chords, int step_len, int steps_per_chord);

// Each chord held for `steps_per_chord` steps, written for a pad.
std::string Held(const std::vector<std::string>& chords, int steps_per_chord);

}  // namespace kirinuma::assets::snd
