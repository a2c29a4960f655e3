// The bonus music: the fanfare and three sets of four pieces. Each set keeps
// one key and one motif through its background, JAC-in, JAC and ending:
//   big    D, the yo scale (D E G A B), calm and bright, flute and koto;
//   bigsp  A minor pentatonic (A C D E G), heroic, square lead and brass;
//   SPBIG  E major pentatonic (E F# A B C#), the fastest, FM lead and taiko.
#include "instruments.h"
#include "sequencer.h"
#include "sound_catalog.h"

namespace kirinuma::assets::snd {
namespace {

// ---- big ------------------------------------------------------------------

constexpr double kBigBpm = 104;

// Sixteen bars of 16 steps, 256 in all, to match the steps of BigBackground. The first bar adds up
// as 4+2+2+6+2 = 16; a changed length must be made up within its bar, or the later notes slide
// against the chords and drums.
const char* const kBigTheme =
    "a4:4 d5:2 e5:2 a5:6 g5:2 | e5:6 d5:2 e5:4 g5:4 | a5:4 b5:2 a5:2 g5:4 e5:4 | d5:12 -:4 | "
    "a4:4 d5:2 e5:2 a5:6 b5:2 | d6:6 b5:2 a5:4 g5:4 | e5:4 g5:2 e5:2 d5:4 b4:4 | d5:12 -:4 | "
    "g5:8 e5:4 d5:4 | e5:6 g5:2 a5:8 | b5:4 a5:4 g5:4 e5:4 | a5:12 -:4 | "
    "a4:4 d5:2 e5:2 a5:6 g5:2 | e5:6 d5:2 e5:4 g5:4 | a5:4 g5:2 e5:2 d5:4 e5:4 | d5:12 -:4";

// One chord per bar of kBigTheme, so there must be 16 entries. Notes run from low to high, and the
// arpeggio orders index into them: 0 is the lowest, 2 the top. No entry carries a length, which Up
// relies on.
const std::vector<std::string> kBigChords = {
    "d4+a4+e5", "g3+d4+a4", "a3+e4+b4", "d4+a4+e5", "d4+a4+e5", "g3+d4+a4", "e3+b3+d4", "d4+a4+e5",
    "g3+d4+a4", "a3+e4+b4", "b3+e4+a4", "a3+e4+b4", "d4+a4+e5", "g3+d4+a4", "a3+e4+b4", "d4+a4+e5"};

// Runs in step with kBigChords, entry by entry, so the two must change together. The second note
// lies a fifth above the first, except in bar 11, where b2+e3 is a fourth.
const std::vector<std::string> kBigBass = {"d2+a2", "g2+d3", "a2+e3", "d2+a2", "d2+a2", "g2+d3",
                                           "e2+b2", "d2+a2", "g2+d3", "a2+e3", "b2+e3", "a2+e3",
                                           "d2+a2", "g2+d3", "a2+e3", "d2+a2"};

// Raises a chord by an octave by adding one to its digits: "d4+a4+e5" becomes "d5+a5+e6", with
// sharps untouched. Every digit is taken for an octave, so a ":n" length in the string would be
// changed too. A 9 is left alone, because the character after it is ':', the length mark.
std::vector<std::string> Up(const std::vector<std::string>& chords) {
  std::vector<std::string> out;
  for (const std::string& c : chords) {
    std::string s;
    for (char ch : c) s += (ch >= '0' && ch <= '8') ? static_cast<char>(ch + 1) : ch;
    out.push_back(s);
  }
  return out;
}

// Each part fills the 256 steps: the theme once, the chord lines as 16 chords of 16 steps. At 104
// bpm a step is 60/104/4 = 0.144 s, so the loop lasts about 36.9 s. The koto's eight indices at 2
// steps each make one pass per chord, as do the bass's four at 4 steps.
Song BigBackground() {
  Song song;
  song.bpm = kBigBpm;
  song.steps = 256;
  song.loop = true;
  song.seed = 100;
  song.echo_steps = 3;
  song.echo_feedback = 0.3f;
  song.echo_mix = 0.22f;
  song.parts = {
      {Flute(), kBigTheme, 0.3f, 0.0f},
      {Koto(), Arpeggio(Up(kBigChords), {0, 1, 2, 1, 0, 2, 1, 2}, 2, 16), 0.14f, 0.35f},
      {Pad(1100), Held(kBigChords, 16), 0.05f, -0.3f},
      {TriangleBass(), Arpeggio(kBigBass, {0, 1, 0, 1}, 4, 16), 0.3f, 0.0f},
  };
  // Eight bars of the same gentle step, the eighth closing on a shime roll.
  const std::string groove = "k.....w.k.w..... ";
  // Seven bars of 16 and the closing bar give 128 steps, played twice for 256. The space that ends
  // groove is ignored by the pattern and takes up no step.
  std::string eight;
  for (int bar = 0; bar < 7; ++bar) eight += groove;
  eight += "k.....w.k.m.mmMM";
  song.beats = {{eight, 0.32f, 0.0f, 2}, {"..x...x...x...x.", 0.1f, 0.3f, 16}};
  return song;
}

// Half the background's length at the same tempo: eight bars, so both chord lists need eight
// entries. It is busier because the koto moves on every step, 16 notes per chord against the
// background's 8, and the bass every 2 steps instead of 4.
Song BigJac() {
  Song song;
  song.bpm = kBigBpm;
  song.steps = 128;
  song.loop = true;
  song.seed = 101;
  song.echo_mix = 0.18f;
  const std::vector<std::string> chords = {"d4+a4+e5", "g3+d4+a4", "a3+e4+b4", "d4+a4+e5",
                                           "d4+a4+e5", "g3+d4+a4", "a3+e4+b4", "d4+a4+e5"};
  const std::vector<std::string> bass = {"d2+a2", "g2+d3", "a2+e3", "d2+a2",
                                         "d2+a2", "g2+d3", "a2+e3", "d2+a2"};
  song.parts = {
      {Flute(),
       "d5:2 e5:2 a5:4 g5:2 e5:2 d5:4 | e5:2 g5:2 a5:4 b5:4 a5:4 | d6:4 b5:2 a5:2 g5:4 e5:4 | "
       "a5:12 -:4 | d5:2 e5:2 a5:4 g5:2 e5:2 d5:4 | e5:2 g5:2 a5:4 b5:2 d6:2 b5:4 | "
       "a5:4 g5:2 e5:2 d5:4 e5:4 | d5:12 -:4",
       0.3f, 0.0f},
      {Koto(), Arpeggio(Up(chords), {0, 1, 2, 1}, 1, 16), 0.11f, 0.35f},
      {Pad(1200), Held(chords, 16), 0.05f, -0.3f},
      {TriangleBass(), Arpeggio(bass, {0, 0, 1, 0, 0, 1, 0, 1}, 2, 16), 0.3f, 0.0f},
  };
  song.beats = {{"k...w...k.k.w...", 0.34f, 0.0f, 8}, {"x.x.x.x.x.x.x.xx", 0.09f, 0.3f, 8}};
  return song;
}

// Played once, so its length is the steps plus the ring: 20 x 0.144 + 0.8, about 3.7 s. The run
// takes 8 steps, four flute notes of 2 against eight koto notes of 1. On step 8 every tuned line
// moves to its long closing note or chord on D, and the accented cymbal falls there.
Song BigJacIn() {
  Song song;
  song.bpm = kBigBpm;
  song.steps = 20;
  song.ring_s = 0.8;
  song.seed = 102;
  song.parts = {
      {Flute(), "a4:2 d5:2 e5:2 a5:2 d6:12", 0.3f, 0.0f},
      {Koto(), "a4:1 d5:1 e5:1 a5:1 b5:1 d6:1 e6:1 a6:1 d6+a6:12", 0.14f, 0.35f},
      {Pad(1400), "a3+e4+b4:8 d4+a4+e5:12", 0.06f, -0.3f},
      {TriangleBass(), "a2:8 d2:12", 0.3f, 0.0f},
  };
  song.beats = {{"t.t.t.tttttt.... ....", 0.35f}, {"........C...........", 0.25f}};
  return song;
}

// The koto line joins two arpeggiated chords of 8 steps to a held chord of 8, 24 in all. The held
// chord's text starts without a space, so the join depends on how Arpeggio ends its string. The
// flute reaches its last D on step 14, two steps before the other lines settle on step 16.
Song BigEnd() {
  Song song;
  song.bpm = kBigBpm;
  song.steps = 24;
  song.ring_s = 1.0;
  song.seed = 103;
  song.parts = {
      {Flute(), "a5:4 g5:2 e5:2 d5:4 e5:2 d5:10", 0.3f, 0.0f},
      {Koto(), Arpeggio({"g4+d5+a5", "a4+e5+b5"}, {0, 1, 2, 1}, 2, 8) + "d5+a5+e6:8", 0.13f, 0.35f},
      {Pad(1100), "g3+d4+a4:8 a3+e4+b4:8 d4+a4+e5:8", 0.06f, -0.3f},
      {TriangleBass(), "g2:8 a2:8 d2:8", 0.3f, 0.0f},
  };
  song.beats = {{"k.......k.......W.......", 0.3f}};
  return song;
}

// ---- bigsp ----------------------------------------------------------------

constexpr double kSpBpm = 132;

// Two square leads play the same theme, the second 12 semitones lower, quieter and panned to the
// other side, so an edit to the theme moves both. Theme, chords and bass are separate 16-bar lists
// that must stay aligned. At 132 bpm a step is 0.114 s and the loop lasts about 29.1 s.
Song SpBackground() {
  Song song;
  song.bpm = kSpBpm;
  song.steps = 256;
  song.loop = true;
  song.seed = 110;
  song.echo_steps = 3;
  song.echo_mix = 0.16f;
  const std::vector<std::string> chords = {"a3+e4+a4", "f3+c4+a4", "c4+g4+c5", "g3+d4+g4",
                                           "a3+e4+a4", "f3+c4+a4", "g3+d4+g4", "e3+b3+e4",
                                           "f3+c4+a4", "c4+g4+c5", "d4+a4+d5", "g3+d4+g4",
                                           "a3+e4+a4", "c4+g4+c5", "g3+d4+g4", "a3+e4+a4"};
  const std::vector<std::string> bass = {"a1+a2", "f1+f2", "c2+c3", "g1+g2", "a1+a2", "f1+f2",
                                         "g1+g2", "e1+e2", "f1+f2", "c2+c3", "d2+d3", "g1+g2",
                                         "a1+a2", "c2+c3", "g1+g2", "a1+a2"};
  const char* theme =
      "a4:3 e5:3 d5:2 e5:4 g5:4 | a5:6 g5:2 e5:4 d5:4 | c5:3 d5:3 e5:2 g5:4 e5:4 | d5:12 -:4 | "
      "a4:3 e5:3 d5:2 e5:4 g5:4 | a5:6 c6:2 d6:4 c6:4 | a5:3 g5:3 e5:2 g5:4 d5:4 | e5:12 -:4 | "
      "c6:6 a5:2 g5:4 e5:4 | g5:6 e5:2 d5:4 c5:4 | d5:3 e5:3 g5:2 a5:4 c6:4 | d6:12 -:4 | "
      "a5:3 g5:3 e5:2 d5:4 e5:4 | g5:6 a5:2 c6:4 a5:4 | g5:3 e5:3 d5:2 c5:4 d5:4 | a4:12 -:4";
  song.parts = {
      {SquareLead(0.25f), theme, 0.16f, -0.1f},
      {SquareLead(0.5f), theme, 0.07f, 0.2f, -12},
      {Brass(), Repeated(chords, 4, 16), 0.07f, 0.3f},  // stabs on the beat
      {Pad(1600), Held(chords, 16), 0.04f, -0.3f},
      {TriangleBass(), Arpeggio(bass, {0, 1}, 2, 16), 0.34f, 0.0f},
  };
  // The repeat counts bring the first two patterns to 256 steps: 64 x 4 and 16 x 16. The cymbal is
  // not repeated, so it sounds once per pass, on the loop's first step.
  song.beats = {
      {"k...s...k.k.s... k...s...k.k.s... k...s...k.k.s... k...s...k.kts.tt", 0.4f, 0.0f, 4},
      {"h.h.h.h.h.h.h.h.", 0.1f, 0.25f, 16},
      {"C...............", 0.2f, 0.0f, 1}};
  return song;
}

// Eight bars, with one entry in chords and bass for each. Against SpBackground the brass strikes
// every 2 steps rather than 4 and the bass swaps octaves on every step rather than every 2, so it
// drives harder at the same tempo.
Song SpJac() {
  Song song;
  song.bpm = kSpBpm;
  song.steps = 128;
  song.loop = true;
  song.seed = 111;
  song.echo_mix = 0.14f;
  const std::vector<std::string> chords = {"a3+e4+a4", "g3+d4+g4", "f3+c4+a4", "g3+d4+g4",
                                           "a3+e4+a4", "c4+g4+c5", "g3+d4+g4", "a3+e4+a4"};
  const std::vector<std::string> bass = {"a1+a2", "g1+g2", "f1+f2", "g1+g2",
                                         "a1+a2", "c2+c3", "g1+g2", "a1+a2"};
  const char* tune =
      "e5:2 e5:2 a5:4 g5:2 e5:2 d5:4 | e5:2 g5:2 a5:4 c6:4 a5:4 | d6:4 c6:2 a5:2 g5:4 e5:4 | "
      "a5:12 -:4 | e5:2 e5:2 a5:4 g5:2 e5:2 d5:4 | c5:2 d5:2 e5:4 g5:2 a5:2 c6:4 | "
      "d6:3 c6:3 a5:2 g5:4 e5:4 | a5:12 -:4";
  song.parts = {
      {SquareLead(0.25f), tune, 0.16f, -0.1f},
      {SquareLead(0.5f), tune, 0.07f, 0.2f, -12},
      {Brass(), Repeated(chords, 2, 16), 0.06f, 0.3f},
      {TriangleBass(), Arpeggio(bass, {0, 1}, 1, 16), 0.3f, 0.0f},
  };
  song.beats = {{"k.s.k.s.k.kss.s.", 0.38f, 0.0f, 8}, {"hhhhhhhhhhhhhhhh", 0.08f, 0.25f, 8}};
  return song;
}

Song SpJacIn() {
  Song song;
  song.bpm = kSpBpm;
  song.steps = 24;
  song.ring_s = 0.7;
  song.seed = 112;
  const char* run = "a4:2 c5:2 d5:2 e5:2 g5:2 a5:2 c6:2 d6:2 e6:8";
  song.parts = {
      {SquareLead(0.25f), run, 0.17f, -0.1f},
      {SquareLead(0.5f), run, 0.07f, 0.2f, -12},
      {Brass(), "g3+d4+g4:16 a3+e4+a4:8", 0.09f, 0.3f},
      {TriangleBass(), "g1:4 g2:4 g1:4 g2:4 a1:8", 0.32f, 0.0f},
  };
  song.beats = {{"t...t...t.t.tttt K.......", 0.4f}, {"................C.......", 0.25f}};
  return song;
}

// The chords come home to A on step 16 with the kick and cymbal, while the tune gets there on step
// 24, after a bar of 16 and two notes of 4. Both then hold to step 32.
Song SpEnd() {
  Song song;
  song.bpm = kSpBpm;
  song.steps = 32;
  song.ring_s = 0.9;
  song.seed = 113;
  const char* tune = "a5:4 g5:2 e5:2 d5:4 e5:4 | c5:4 d5:4 a4:8";
  song.parts = {
      {SquareLead(0.25f), tune, 0.16f, -0.1f},
      {SquareLead(0.5f), tune, 0.07f, 0.2f, -12},
      {Brass(), "f3+c4+a4:8 g3+d4+g4:8 a3+e4+a4:16", 0.08f, 0.3f},
      {TriangleBass(), "f1:8 g1:8 a1:16", 0.32f, 0.0f},
  };
  song.beats = {{"k...s...k...s... K...............", 0.36f},
                {"................C...............", 0.2f}};
  return song;
}

// ---- SPBIG ----------------------------------------------------------------

constexpr double kSpecialBpm = 160;

// At 160 bpm a step is 60/160/4 = 0.09375 s, so the 256 steps last 24 s. The koto takes the chords
// through Up and so plays an octave above the brass, which uses them as written: "c#4+g#4+c#5"
// becomes "c#5+g#5+c#6".
Song SpecialBackground() {
  Song song;
  song.bpm = kSpecialBpm;
  song.steps = 256;
  song.loop = true;
  song.seed = 120;
  song.echo_steps = 3;
  song.echo_mix = 0.15f;
  const std::vector<std::string> chords = {"e4+b4+e5", "a3+e4+a4",  "e4+b4+e5",    "b3+f#4+b4",
                                           "e4+b4+e5", "a3+e4+a4",  "f#3+c#4+f#4", "b3+f#4+b4",
                                           "a3+e4+a4", "b3+f#4+b4", "c#4+g#4+c#5", "b3+f#4+b4",
                                           "e4+b4+e5", "a3+e4+a4",  "b3+f#4+b4",   "e4+b4+e5"};
  const std::vector<std::string> bass = {"e1+e2",   "a1+a2", "e1+e2", "b1+b2", "e1+e2",   "a1+a2",
                                         "f#1+f#2", "b1+b2", "a1+a2", "b1+b2", "c#2+c#3", "b1+b2",
                                         "e1+e2",   "a1+a2", "b1+b2", "e1+e2"};
  const char* theme =
      "e5:2 f#5:2 a5:2 b5:2 c#6:4 b5:4 | a5:2 b5:2 a5:2 f#5:2 e5:4 f#5:4 | "
      "a5:2 b5:2 c#6:2 e6:2 f#6:4 e6:4 | c#6:4 b5:4 a5:8 | "
      "e5:2 f#5:2 a5:2 b5:2 c#6:4 b5:4 | a5:2 b5:2 c#6:2 b5:2 a5:4 f#5:4 | "
      "e5:2 f#5:2 a5:2 c#6:2 b5:4 a5:4 | b5:12 -:4 | "
      "e6:6 c#6:2 b5:4 a5:4 | f#6:6 e6:2 c#6:4 b5:4 | a5:2 b5:2 c#6:2 e6:2 f#6:2 e6:2 c#6:2 b5:2 | "
      "e6:12 -:4 | e5:2 f#5:2 a5:2 b5:2 c#6:4 b5:4 | a5:2 b5:2 a5:2 f#5:2 e5:4 f#5:4 | "
      "a5:2 c#6:2 b5:2 a5:2 f#5:4 a5:4 | e5:12 -:4";
  song.parts = {
      {FmLead(), theme, 0.2f, 0.0f},
      {Koto(), Arpeggio(Up(chords), {0, 1, 2, 1}, 1, 16), 0.1f, 0.4f},
      {Brass(), Repeated(chords, 8, 16), 0.05f, -0.35f},
      {SquareBass(), Arpeggio(bass, {0, 1}, 1, 16), 0.24f, 0.0f},
  };
  // The main pattern is two bars long, 32 x 8 = 256, so its accented kick opens every second bar.
  // The shime falls on steps 2, 6, 10 and 14 of a bar, between the beats.
  song.beats = {{"K.h.s.h.k.kts.h. k.h.s.h.k.k.s.tt", 0.4f, 0.0f, 8},
                {"..m...m...m...m.", 0.14f, 0.3f, 16},
                {"C...............", 0.22f, 0.0f}};
  return song;
}

// Eight bars, 12 s at this tempo. Koto and bass keep the background's pace; the lift comes from
// the brass, struck every 4 steps instead of 8, and from a one-bar drum pattern that accents its
// kick each time.
Song SpecialJac() {
  Song song;
  song.bpm = kSpecialBpm;
  song.steps = 128;
  song.loop = true;
  song.seed = 121;
  song.echo_mix = 0.14f;
  const std::vector<std::string> chords = {"e4+b4+e5", "a3+e4+a4", "e4+b4+e5",  "b3+f#4+b4",
                                           "e4+b4+e5", "a3+e4+a4", "b3+f#4+b4", "e4+b4+e5"};
  const std::vector<std::string> bass = {"e1+e2", "a1+a2", "e1+e2", "b1+b2",
                                         "e1+e2", "a1+a2", "b1+b2", "e1+e2"};
  song.parts = {
      {FmLead(),
       "b5:2 b5:2 e6:4 c#6:2 b5:2 a5:4 | f#5:2 a5:2 b5:4 c#6:4 b5:4 | e6:2 f#6:2 e6:2 c#6:2 b5:4 "
       "a5:4 | "
       "b5:12 -:4 | b5:2 b5:2 e6:4 c#6:2 b5:2 a5:4 | f#5:2 a5:2 b5:2 c#6:2 e6:4 f#6:4 | "
       "e6:2 c#6:2 b5:2 a5:2 f#5:4 a5:4 | e5:12 -:4",
       0.2f, 0.0f},
      {Koto(), Arpeggio(Up(chords), {0, 1, 2, 1}, 1, 16), 0.1f, 0.4f},
      {Brass(), Repeated(chords, 4, 16), 0.05f, -0.35f},
      {SquareBass(), Arpeggio(bass, {0, 1}, 1, 16), 0.24f, 0.0f},
  };
  song.beats = {{"K.t.s.t.k.tts.tt", 0.4f, 0.0f, 8}, {"hhhhhhhhhhhhhhhh", 0.08f, 0.3f, 8}};
  return song;
}

// After an eight-step run the lead holds b6 until step 16. From there all three tuned lines play
// for 4 steps, rest for 4 and return on step 24, and the taiko stroke on step 20 sounds in that
// shared gap. A rest dropped from one line would fill it.
Song SpecialJacIn() {
  Song song;
  song.bpm = kSpecialBpm;
  song.steps = 32;
  song.ring_s = 0.6;
  song.seed = 122;
  song.parts = {
      {FmLead(), "e5:1 f#5:1 a5:1 b5:1 c#6:1 e6:1 f#6:1 a6:1 b6:8 e6:4 -:4 e6:8", 0.2f, 0.0f},
      {Brass(), "-:8 b3+f#4+b4:8 e4+b4+e5:4 -:4 e4+b4+e5:8", 0.08f, -0.3f},
      {SquareBass(), "-:8 b1:8 e1:4 -:4 e1:8", 0.26f, 0.0f},
  };
  song.beats = {{"mmmmmmmmMMMMMMMM T...T...T.......", 0.3f},
                {"................C...............", 0.25f}};
  return song;
}

// Every tuned line reaches E on step 32, where the accented taiko and cymbal strike. The koto gets
// there with two chords of 16 steps and then holds a third for 8, 40 in all. Its chords are
// written out an octave above the brass's, so a change to one has to be made in the other by hand.
Song SpecialEnd() {
  Song song;
  song.bpm = kSpecialBpm;
  song.steps = 40;
  song.ring_s = 0.8;
  song.seed = 123;
  song.parts = {
      {FmLead(), "e6:4 c#6:2 b5:2 a5:4 b5:4 | f#5:4 a5:4 b5:8 | e5:8", 0.2f, 0.0f},
      {Koto(), Arpeggio({"a4+e5+a5", "b4+f#5+b5"}, {0, 1, 2, 1}, 1, 16) + "e5+b5+e6:8", 0.1f, 0.4f},
      {Brass(), "a3+e4+a4:16 b3+f#4+b4:16 e4+b4+e5:8", 0.06f, -0.35f},
      {SquareBass(), "a1:16 b1:16 e1:8", 0.26f, 0.0f},
  };
  song.beats = {{"K.t.s.t.k.t.s.t. K.t.s.t.T.T.TTTT T.......", 0.36f},
                {"................................C.......", 0.25f}};
  return song;
}

// ---- the fanfare ----------------------------------------------------------

Song Fanfare() {
  Song song;
  song.bpm = 120;
  song.steps = 40;
  song.ring_s = 0.6;
  song.seed = 130;
  song.echo_mix = 0.15f;
  // Brass and square lead both read this line, the lead 12 semitones higher. Its last d6 starts on
  // step 8+8+8+2+2 = 28, four steps after the chords and bass have reached D.
  const char* call = "a4:2 d5:2 e5:2 a5:2 | d6:6 a5:2 | b5:4 a5:2 g5:2 | a5:2 b5:2 | d6:12";
  song.parts = {
      {Brass(), call, 0.16f, -0.15f},
      {SquareLead(0.25f), call, 0.08f, 0.2f, 12},
      {Brass(), "d4+a4:8 g3+d4+b4:8 a3+e4+b4:8 d4+a4+e5:16", 0.08f, 0.3f},
      {Koto(),
       "a5:1 d6:1 e6:1 a6:1 d6:1 e6:1 a6:1 b6:1 " +
           Arpeggio({"g5+b5+d6", "a5+e6+b6"}, {0, 1, 2, 1}, 1, 8) + "d6+a6+e7:16",
       0.09f, 0.4f},
      {TriangleBass(), "d2:8 g2:8 a2:8 d2:16", 0.34f, 0.0f},
  };
  // The taiko rolls through steps 24 to 31 under the final chord, and the cymbal answers on step
  // 32, eight steps before the end.
  song.beats = {{"T...t.t.T...t.t.T...t.t.tttttttt C.......", 0.45f},
                {"hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh", 0.08f, 0.3f}};
  return song;
}

}  // namespace

// The helper keeps just a function pointer, so a Song is built when render is called, and each
// render works on its own. The loop flag in this table must agree with the one the song sets:
// MakeSound masters and rotates by this one, while RenderSong is given the other.
std::vector<SoundRecipe> MusicSounds() {
  auto song = [](Song (*make)()) { return [make] { return RenderSong(make()); }; };
  return {
      {"nuvo_big_fanfare.mp3", false, song(Fanfare)},
      {"nuvo_big_bg.MP3", true, song(BigBackground)},
      {"nuvo_big_jacin.MP3", false, song(BigJacIn)},
      {"nuvo_big_jac.MP3", true, song(BigJac)},
      {"nuvo_big_end.mp3", false, song(BigEnd)},
      {"nuvo_bigsp_bg.mp3", true, song(SpBackground)},
      {"nuvo_bigsp_jacin.mp3", false, song(SpJacIn)},
      {"nuvo_bigsp_jac.mp3", true, song(SpJac)},
      {"nuvo_bigsp_end.mp3", false, song(SpEnd)},
      {"Nuvo_SPBIG_BG.OGG", true, song(SpecialBackground)},
      {"Nuvo_SPBIG_JACIN.OGG", false, song(SpecialJacIn)},
      {"Nuvo_SPBIG_JAC.OGG", true, song(SpecialJac)},
      {"Nuvo_SPBIG_END.OGG", false, song(SpecialEnd)},
  };
}

}  // namespace kirinuma::assets::snd
