/*
 * Turns tunes written as text into stereo sound. RenderSong parses each part's notes into timed
 * events and each beat's pattern into one cell per step, mixes them into a single buffer on a
 * shared grid of steps, then adds echo and finishes the end as a loop or a one-shot. A line that
 * does not fit its song aborts the program. Arpeggio, Repeated and Held go the other way: they
 * write note text from chords, in the syntax that ParseNotes reads.
 */
#include "sequencer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kirinuma::assets::snd {
namespace {

// MIDI number of a pitch such as "f#4" or "bb3"; aborts on a typo, which
// can only come from this program's own tunes.
int ParsePitch(const std::string& text) {
  static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  std::size_t i = 0;
  char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
  if (letter < 'a' || letter > 'g' || text.size() < 2) {
    std::fprintf(stderr, "kirinuma-assets: bad pitch %s\n", text.c_str());
    std::abort();
  }
  int semitone = kSemitones[letter - 'a'];
  if (text[i] == '#') {
    ++semitone;
    ++i;
  } else if (text[i] == 'b' && i + 1 < text.size()) {
    --semitone;
    ++i;
  }
  return 12 * (std::atoi(text.c_str() + i) + 1) + semitone;
}

// Times are in steps, counted from the start of the line and not of the song.
struct NoteEvent {
  int step;
  int length;
  std::vector<int> pitches;  // empty for a rest
};

std::vector<NoteEvent> ParseNotes(const std::string& notes, int* total_steps) {
  std::vector<NoteEvent> events;
  std::istringstream in(notes);
  std::string token;
  // A length stays in force until another token sets one, so "c4:2 e4 -:8 g4" starts its events on
  // steps 0, 2, 4 and 12 and totals 20.
  int step = 0, length = 4;
  while (in >> token) {
    if (token == "|") continue;
    std::string pitches = token;
    if (auto colon = token.find(':'); colon != std::string::npos) {
      length = std::atoi(token.c_str() + colon + 1);
      pitches = token.substr(0, colon);
    }
    NoteEvent e{step, length, {}};
    if (pitches != "-") {
      std::size_t from = 0;
      // The <= lets a trailing '+' yield an empty pitch, which ParsePitch rejects.
      while (from <= pitches.size()) {
        std::size_t plus = pitches.find('+', from);
        if (plus == std::string::npos) plus = pitches.size();
        e.pitches.push_back(ParsePitch(pitches.substr(from, plus - from)));
        from = plus + 1;
      }
    }
    events.push_back(e);
    step += length;
  }
  *total_steps = step;
  return events;
}

Drum DrumOf(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'k':
      return Drum::kKick;
    case 's':
      return Drum::kSnare;
    case 'h':
      return Drum::kHat;
    case 'o':
      return Drum::kOpenHat;
    case 't':
      return Drum::kTaiko;
    case 'm':
      return Drum::kShime;
    case 'w':
      return Drum::kWoodBlock;
    case 'x':
      return Drum::kShaker;
    case 'y':
      return Drum::kHyoshigi;
    case 'p':
      return Drum::kHeart;
    case 'c':
      return Drum::kCymbal;
  }
  std::fprintf(stderr, "kirinuma-assets: bad drum %c\n", c);
  std::abort();
}

// A line that overruns its song, or a voice that leaves a loop short, is a
// slip in a tune (drum lines may stop early).
void CheckFits(const Song& song, int end_step, const std::string& line, bool whole) {
  // Voices of a loop must end exactly on its last step, so a shorter one has to be padded with
  // rests.
  if (end_step > song.steps || (whole && song.loop && end_step != song.steps)) {
    std::fprintf(stderr, "kirinuma-assets: a line ends on step %d of %d: %s\n", end_step,
                 song.steps, line.c_str());
    std::abort();
  }
}

}  // namespace

// A step is a quarter of a beat: 0.125 s at 120 bpm. Positions are multiples of this whole sample
// count, so parts and beats cannot drift apart.
std::size_t StepSamples(double bpm) {
  return Samples(60.0 / bpm / 4.0);
}

Stereo RenderSong(const Song& song) {
  const std::size_t step = StepSamples(song.bpm);
  const std::size_t body = step * song.steps;
  // The extra second past the ring is cut off again for a one-shot.
  Stereo out(body + Samples(song.ring_s) + kRate);
  Noise noise(song.seed);
  for (const Part& part : song.parts) {
    int line_steps = 0;
    std::vector<NoteEvent> events = ParseNotes(part.notes, &line_steps);
    CheckFits(song, part.at + line_steps * part.times, part.notes, true);
    for (int rep = 0; rep < part.times; ++rep) {
      for (const NoteEvent& e : events) {
        std::size_t start = step * (part.at + rep * line_steps + e.step);
        for (int pitch : e.pitches)
          AddNote(out, start, step * e.length, MidiToHz(static_cast<float>(pitch + part.transpose)),
                  part.inst, part.gain, part.pan, noise);
      }
    }
  }
  for (const Beat& beat : song.beats) {
    std::string cells;
    // Spaces and bars are only for reading and take no time; a '.' is a silent step. In "K..h" an
    // accented kick falls on step 0 and a plain hat on step 3.
    for (char c : beat.pattern)
      if (c != ' ' && c != '|') cells += c;
    CheckFits(song, beat.at + static_cast<int>(cells.size()) * beat.times, beat.pattern, false);
    for (int rep = 0; rep < beat.times; ++rep) {
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == '.') continue;
        float accent = std::isupper(static_cast<unsigned char>(cells[i])) ? 1.5f : 1.0f;
        std::size_t start = step * (beat.at + rep * cells.size() + i);
        AddDrum(out, start, DrumOf(cells[i]), beat.gain * accent, beat.pan, noise);
      }
    }
  }
  const float echo_s = static_cast<float>(song.echo_steps * step) / kRate;
  if (song.loop) {
    WrapTail(out, body);
    if (song.echo_steps > 0) Echo(out, echo_s, song.echo_feedback, song.echo_mix, true);
  } else {
    // The echo runs before the cut, while the buffer still has its full length.
    if (song.echo_steps > 0) Echo(out, echo_s, song.echo_feedback, song.echo_mix, false);
    out.Resize(body + Samples(song.ring_s));
    FadeEdges(out, 0.002, std::min(0.4, song.ring_s));
  }
  return out;
}

// The order restarts with each chord, and an index past the chord's last note wraps round.
// "c4+e4+g4" with order 0 1 2 1, length 2 and 8 steps gives "c4:2 e4:2 g4:2 e4:2 ". The order must
// not be empty, step_len must be positive, and it should divide steps_per_chord: length 3 in 8
// steps fills 9.
std::string Arpeggio(const std::vector<std::string>& chords, const std::vector<int>& order,
                     int step_len, int steps_per_chord) {
  std::string out;
  for (const std::string& chord : chords) {
    std::vector<std::string> notes;
    std::size_t from = 0;
    while (from <= chord.size()) {
      std::size_t plus = chord.find('+', from);
      if (plus == std::string::npos) plus = chord.size();
      notes.push_back(chord.substr(from, plus - from));
      from = plus + 1;
    }
    for (int s = 0, k = 0; s < steps_per_chord; s += step_len, ++k) {
      const std::string& n = notes[order[k % order.size()] % notes.size()];
      out += n + ":" + std::to_string(step_len) + " ";
    }
  }
  return out;
}

std::string Repeated(const std::vector<std::string>& chords, int step_len, int steps_per_chord) {
  std::string out;
  for (const std::string& chord : chords)
    for (int s = 0; s < steps_per_chord; s += step_len)
      out += chord + ":" + std::to_string(step_len) + " ";
  return out;
}

std::string Held(const std::vector<std::string>& chords, int steps_per_chord) {
  std::string out;
  for (const std::string& chord : chords)
    out += chord + ":" + std::to_string(steps_per_chord) + " ";
  return out;
}

}  // namespace kirinuma::assets::snd
