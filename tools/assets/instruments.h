/*
 * Builds ready-made settings for the synthesizer. Each function starts from a default Instrument,
 * sets the fields that shape its sound and returns it by value, so a caller can adjust its copy
 * without changing anyone else's. Fields left unset keep the defaults of Instrument, so a change
 * to those defaults also reaches the voices here that rely on them.
 */
#pragma once
// The voices the tunes and effects share.

#include "synth.h"

namespace kirinuma::assets::snd {

// The one voice here that sets breath and its own vibrato_rate; the other voices with vibrato keep
// the default rate.
inline Instrument Flute() {
  Instrument i;
  i.wave = Wave::kFlute;
  i.attack = 0.05f;
  i.decay = 0.6f;
  i.sustain = 0.75f;
  i.release = 0.15f;
  i.vibrato = 0.22f;
  i.vibrato_rate = 5.2f;
  i.vibrato_delay = 0.25f;
  i.breath = 0.12f;
  i.gate = 0.95f;
  return i;
}

// A plucked string: FM whose brightness dies away quickly.
inline Instrument Koto() {
  Instrument i;
  i.wave = Wave::kFm;
  i.fm_ratio = 2.0f;
  i.fm_index = 2.6f;
  i.fm_decay = 7.0f;
  i.attack = 0.002f;
  i.decay = 0.35f;
  i.sustain = 0.0f;
  i.release = 0.25f;
  return i;
}

// The ratio 3.5 is not a whole number, so FM adds partials off the note's harmonics, which gives
// the metallic ring.
inline Instrument Bell() {
  Instrument i;
  i.wave = Wave::kFm;
  i.fm_ratio = 3.5f;
  i.fm_index = 2.2f;
  i.fm_decay = 3.0f;
  i.attack = 0.002f;
  i.decay = 0.5f;
  i.sustain = 0.0f;
  i.release = 0.4f;
  return i;
}

inline Instrument SquareLead(float duty = 0.25f) {
  Instrument i;
  i.wave = Wave::kSquare;
  i.duty = duty;
  i.attack = 0.008f;
  i.decay = 0.3f;
  i.sustain = 0.7f;
  i.release = 0.08f;
  i.vibrato = 0.15f;
  i.vibrato_delay = 0.18f;
  i.lowpass = 4500.0f;
  i.gate = 0.9f;
  return i;
}

// A ratio of 1 keeps the FM partials on whole multiples of the note.
inline Instrument FmLead() {
  Instrument i;
  i.wave = Wave::kFm;
  i.fm_ratio = 1.0f;
  i.fm_index = 1.8f;
  i.fm_decay = 1.5f;
  i.attack = 0.006f;
  i.decay = 0.4f;
  i.sustain = 0.75f;
  i.release = 0.1f;
  i.vibrato = 0.18f;
  i.vibrato_delay = 0.15f;
  i.gate = 0.9f;
  return i;
}

inline Instrument TriangleBass() {
  Instrument i;
  i.wave = Wave::kTriangle;
  i.attack = 0.004f;
  i.decay = 0.3f;
  i.sustain = 0.8f;
  i.release = 0.05f;
  i.gate = 0.85f;
  return i;
}

// The cutoff of 900 against SquareLead's 4500 keeps this voice much darker.
inline Instrument SquareBass() {
  Instrument i;
  i.wave = Wave::kSquare;
  i.duty = 0.4f;
  i.attack = 0.003f;
  i.decay = 0.15f;
  i.sustain = 0.6f;
  i.release = 0.04f;
  i.lowpass = 900.0f;
  i.gate = 0.8f;
  return i;
}

inline Instrument Pad(float cutoff = 1400.0f) {
  Instrument i;
  i.wave = Wave::kSaw;
  i.unison = 3;
  i.detune = 16.0f;
  i.lowpass = cutoff;
  i.attack = 0.25f;
  i.decay = 1.0f;
  // Full sustain leaves the decay above no level to fall to.
  i.sustain = 1.0f;
  i.release = 0.45f;
  return i;
}

inline Instrument Brass() {
  Instrument i;
  i.wave = Wave::kSaw;
  i.unison = 2;
  i.detune = 9.0f;
  i.lowpass = 2600.0f;
  i.attack = 0.025f;
  i.decay = 0.25f;
  i.sustain = 0.7f;
  i.release = 0.12f;
  i.vibrato = 0.1f;
  i.vibrato_delay = 0.3f;
  i.gate = 0.92f;
  return i;
}

// A high, trembling tone for suspense.
inline Instrument Shimmer(float rate) {
  Instrument i;
  i.wave = Wave::kSine;
  i.unison = 2;
  i.detune = 12.0f;
  i.attack = 0.15f;
  i.sustain = 1.0f;
  i.release = 0.3f;
  i.tremolo = 0.8f;
  i.tremolo_rate = rate;
  return i;
}

}  // namespace kirinuma::assets::snd
