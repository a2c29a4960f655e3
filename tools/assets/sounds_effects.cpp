// The machine's effects: medals, buttons and reels, the reel-spin beds, the
// reach loops and the revival's rush. Reach sounds stand on the miyako-bushi
// scale (E F A B C), which gives the tension its Japanese colour.
#include <cmath>

#include "instruments.h"
#include "sequencer.h"
#include "sound_catalog.h"

namespace kirinuma::assets::snd {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A texture loop: drawn with a second of run-up before the loop and an
// overlap after it, so the kept part is steady and its end flows into its
// start through a short crossfade.
template <typename Draw>
Stereo LoopTexture(double seconds, Draw draw) {
  const std::size_t loop = Samples(seconds), run_up = Samples(1.0), overlap = Samples(0.12);
  Stereo full(run_up + loop + overlap);
  draw(full, run_up);
  Stereo out(loop + overlap);
  for (std::size_t i = 0; i < loop + overlap; ++i) {
    out.l[i] = full.l[run_up + i];
    out.r[i] = full.r[run_up + i];
  }
  CrossfadeLoop(out, loop);
  // A texture has no downbeat, so it may start anywhere.
  RotateToQuietStart(out, seconds / 2);
  return out;
}

// The reel's whirr: low-passed noise pulsing at the reels' turning rate,
// with a faint motor hum.
void AddWhirr(Stereo& out, float cutoff, float pulse_hz, float hum_hz, float gain, Noise& noise) {
  float f = static_cast<float>(2.0 * std::sin(kPi * cutoff / kRate));
  float low = 0, band = 0, low2 = 0, band2 = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    float x = noise.Next();
    low += f * band;
    band += f * (x - low - 1.3f * band);
    low2 += f * band2;
    band2 += f * (noise.Next() - low2 - 1.3f * band2);
    double pulse = 0.5 + 0.5 * std::sin(2 * kPi * pulse_hz * t);
    double am = 0.45 + 0.55 * pulse * pulse;
    double hum = 0.25 * std::sin(2 * kPi * hum_hz * t) + 0.08 * std::sin(4 * kPi * hum_hz * t);
    out.l[i] += static_cast<float>((low * 1.6 * am + hum * (0.8 + 0.2 * pulse)) * gain);
    out.r[i] += static_cast<float>((low2 * 1.6 * am + hum * (0.8 + 0.2 * pulse)) * gain);
  }
}

// A calm pad: held notes swelling slowly, drawn across the whole buffer.
void AddPadChord(Stereo& out, const std::vector<float>& midis, float swell_hz, float gain,
                 float cutoff, Noise& noise) {
  Instrument pad = Pad(cutoff);
  pad.attack = 0.6f;
  pad.tremolo = 0.35f;
  pad.tremolo_rate = swell_hz;
  float pan = -0.5f;
  for (float m : midis) {
    AddNote(out, 0, out.size(), MidiToHz(m), pad, gain, pan, noise);
    pan += 1.0f / std::max<std::size_t>(1, midis.size() - 1);
  }
}

Stereo Rot(bool bright) {
  return LoopTexture(3.0, [bright](Stereo& s, std::size_t run_up) {
    Noise noise(bright ? 21 : 20);
    std::size_t n = s.size();
    AddWhirr(s, bright ? 1500.0f : 650.0f, bright ? 16.0f : 12.0f, bright ? 128.0f : 96.0f, 0.2f,
             noise);
    // Marsh pad: open fifths and a ninth on D, higher and with a bell for the other modes.
    Stereo pad(n);
    if (bright) {
      AddPadChord(pad, {57, 64, 69, 71, 76}, 2.0f / 3.0f, 0.1f, 2600.0f, noise);
      Instrument bell = Bell();
      const float tune[] = {88, 86, 83, 81};
      // One bell every 0.75 s, from before the loop's start to past its end.
      const double before = static_cast<double>(run_up) / kRate;
      for (int k = -1; k * 0.75 < 3.2; ++k)
        AddNote(pad, Samples(before + k * 0.75 + 0.05), Samples(0.1), MidiToHz(tune[(k + 4) % 4]),
                bell, 0.05f, (k % 2) ? 0.5f : -0.5f, noise);
    } else {
      AddPadChord(pad, {50, 57, 64, 69}, 1.0f / 3.0f, 0.13f, 1300.0f, noise);
    }
    pad.Resize(n);
    s.Mix(pad, 1.0f);
    s.Resize(n);
  });
}

Stereo Medal() {
  Stereo s(Samples(0.15));
  // Metal on metal: a few inharmonic partials, then a smaller bounce. It
  // lands 10 ms in, so the codec's pre-echo stays clear of the first sample.
  const std::size_t in = Samples(0.01);
  AddPing(s, in, 3150, 3150, 0.01f, 0.03f, 0.09f, 0.5f, 0.1f);
  AddPing(s, in, 4730, 4730, 0.01f, 0.022f, 0.07f, 0.3f, 0.1f);
  AddPing(s, in, 6210, 6210, 0.01f, 0.015f, 0.05f, 0.2f, 0.1f);
  AddPing(s, in, 900, 700, 0.01f, 0.015f, 0.04f, 0.3f, 0.0f);
  AddPing(s, in + Samples(0.055), 3320, 3320, 0.01f, 0.025f, 0.08f, 0.25f, -0.1f);
  AddPing(s, in + Samples(0.055), 5010, 5010, 0.01f, 0.018f, 0.06f, 0.15f, -0.1f);
  s.Resize(Samples(0.15));
  FadeEdges(s, 0.001, 0.02);
  return s;
}

Stereo StopButton() {
  Stereo s(Samples(0.1));
  Noise noise(30);
  AddPing(s, 0, 420, 170, 0.012f, 0.025f, 0.1f, 0.8f, 0.0f);
  AddPing(s, 0, 1500, 1400, 0.01f, 0.007f, 0.03f, 0.3f, 0.0f);
  AddDrum(s, 0, Drum::kHyoshigi, 0.2f, 0.0f, noise);
  s.Resize(Samples(0.1));
  FadeEdges(s, 0.001, 0.015);
  return s;
}

Stereo ReelStop() {
  Stereo s(Samples(0.4));
  Noise noise(31);
  // The reel's thud, with a bell that says the outcome is settled.
  AddPing(s, 0, 140, 52, 0.03f, 0.09f, 0.4f, 1.0f, 0.0f);
  AddDrum(s, 0, Drum::kShime, 0.35f, 0.0f, noise);
  Instrument bell = Bell();
  bell.decay = 0.25f;
  bell.release = 0.08f;
  AddNote(s, Samples(0.005), Samples(0.28), MidiToHz(81), bell, 0.35f, -0.2f, noise);
  AddNote(s, Samples(0.005), Samples(0.28), MidiToHz(88), bell, 0.2f, 0.2f, noise);
  s.Resize(Samples(0.4));
  FadeEdges(s, 0.001, 0.04);
  return s;
}

Stereo Payout() {
  // Four clinks in 0.24 s; whatever rings past the end wraps onto the head.
  const std::size_t loop = Samples(0.24);
  Stereo s(loop + Samples(0.2));
  const float pitch[] = {3150, 3420, 3260, 3520};
  for (int k = 0; k < 4; ++k) {
    std::size_t at = Samples(0.06 * k);
    float p = (k % 2) ? 0.3f : -0.3f;
    AddPing(s, at, pitch[k], pitch[k], 0.01f, 0.025f, 0.08f, 0.45f, p);
    AddPing(s, at, pitch[k] * 1.5f, pitch[k] * 1.5f, 0.01f, 0.018f, 0.06f, 0.25f, p);
    AddPing(s, at, 1100, 850, 0.01f, 0.012f, 0.04f, 0.2f, 0.0f);
  }
  WrapTail(s, loop);
  return s;
}

Stereo Bubbles() {
  Stereo s(Samples(1.0));
  Noise noise(40);
  for (int k = 0; k < 16; ++k) {
    double t = 0.02 + 0.8 * k / 16.0 + noise.Uniform(0.0f, 0.04f);
    float hz = noise.Uniform(450.0f, 1400.0f);
    AddPing(s, Samples(t), hz, hz * noise.Uniform(1.5f, 2.0f), noise.Uniform(0.02f, 0.05f),
            noise.Uniform(0.025f, 0.05f), 0.12f, noise.Uniform(0.25f, 0.5f),
            noise.Uniform(-0.7f, 0.7f));
  }
  // The water around them.
  std::vector<float> water(s.size());
  for (float& v : water) v = noise.Next();
  LowPass(water, 400.0f, false);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    float env = static_cast<float>(std::sin(kPi * t) * 0.25);
    s.l[i] += water[i] * env;
    s.r[i] += water[i] * env;
  }
  s.Resize(Samples(1.0));
  FadeEdges(s, 0.005, 0.15);
  return s;
}

Stereo RevivalRush() {
  const double length = 1.5;
  Stereo s(Samples(length));
  Noise noise(50);
  // A rising wind...
  float low = 0, band = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double cutoff = 300.0 * std::pow(20.0, std::min(t / 1.1, 1.0));
    float f = static_cast<float>(2.0 * std::sin(kPi * cutoff / kRate));
    low += f * band;
    band += f * (noise.Next() - low - 0.8f * band);
    double env = t < 1.05 ? std::pow(t / 1.05, 1.5) : std::exp(-(t - 1.05) / 0.15);
    float v = static_cast<float>(band * env * 0.9);
    s.l[i] += v;
    s.r[i] += v * 0.9f;
  }
  // ...with a pentatonic run climbing through it to a bright chord.
  Instrument bell = Bell();
  const int run[] = {62, 64, 67, 69, 71, 74, 76, 79, 81, 83};
  for (int k = 0; k < 10; ++k)
    AddNote(s, Samples(0.18 + 0.085 * k), Samples(0.08), MidiToHz(run[k]), bell, 0.22f,
            -0.6f + 0.12f * k, noise);
  for (int m : {74, 81, 86, 88})
    AddNote(s, Samples(1.05), Samples(0.2), MidiToHz(m), bell, 0.25f, 0.0f, noise);
  AddDrum(s, Samples(1.05), Drum::kCymbal, 0.3f, 0.0f, noise);
  AddDrum(s, Samples(1.05), Drum::kTaiko, 0.6f, 0.0f, noise);
  s.Resize(Samples(length));
  FadeEdges(s, 0.003, 0.3);
  return s;
}

// The reach loops: a pulse in E (single) and a harder one in A (double).
Song Reach(bool twice) {
  Song song;
  song.bpm = twice ? 140 : 120;
  song.steps = 32;
  song.loop = true;
  song.seed = twice ? 61 : 60;
  song.echo_steps = 3;
  song.echo_mix = 0.15f;
  int key = twice ? 5 : 0;
  Part bass{
      SquareBass(),
      twice ? "e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 f2:1 f2:1 f2:1 f2:1 "
              "e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 e2:1 b1:2 c2:2"
            : "e2:2 e2:2 e2:2 e2:2 e2:2 e2:2 f2:2 f2:2 | e2:2 e2:2 e2:2 e2:2 e2:2 e2:2 b1:2 c2:2",
      0.28f, 0.0f, key};
  Instrument pad = Pad(twice ? 2200.0f : 1500.0f);
  pad.tremolo = twice ? 0.5f : 0.3f;
  pad.tremolo_rate = twice ? 9.33f : 8.0f;
  Part strings{pad, twice ? "e4+b4+e5:16 f4+c5+f5:16" : "e4+b4:16 f4+c5:16", 0.1f, 0.0f, key};
  Instrument koto = Koto();
  Part lead{koto, "b4:6 c5:2 e5:8 | f5:6 e5:2 c5:8", twice ? 0.3f : 0.26f, 0.25f,
            key + (twice ? 12 : 0)};
  song.parts = {bass, strings, lead};
  song.beats = {
      {twice ? "k...s...k.k.s... k...s...k.k.sss." : "k.......k....... k.......k...k...", 0.5f},
      {twice ? "hhhhhhhhhhhhhhhh" : "..m...m...m...m.", twice ? 0.12f : 0.2f, 0.2f, 2}};
  return song;
}

// Escalation of the rock and whirlpool reaches: taiko and a climbing run.
Song RockEscalation() {
  Song song;
  song.bpm = 150;
  song.steps = 32;
  song.loop = true;
  song.seed = 70;
  song.echo_mix = 0.12f;
  song.parts = {
      {Koto(),
       "e4:1 f4:1 a4:1 b4:1 c5:1 b4:1 a4:1 f4:1 e4:1 f4:1 a4:1 b4:1 c5:1 e5:1 f5:1 e5:1 "
       "a4:1 b4:1 c5:1 e5:1 f5:1 e5:1 c5:1 b4:1 a4:1 b4:1 c5:1 e5:1 f5:1 a5:1 b5:1 c6:1",
       0.26f, 0.2f},
      {Shimmer(12.0f), "e5+b5:16 f5+c6:16", 0.07f, -0.2f},
      {SquareBass(), "e2:4 e2:4 e2:4 e2:4 | f2:4 f2:4 e2:4 b1:4", 0.28f, 0.0f},
  };
  song.beats = {{"T..t..t.T..t.t.t T..t..t.T.t.t.tt", 0.55f},
                {"..m...m...m.m.m. ..m...m.mmmmMMMM", 0.2f, 0.3f}};
  return song;
}

// Escalation of the cut-in reach: brass stabs over a snare roll.
Song CutInEscalation(int key, std::uint32_t seed) {
  Song song;
  song.bpm = 160;
  song.steps = 32;
  song.loop = true;
  song.seed = seed;
  song.echo_mix = 0.12f;
  song.parts = {
      {Brass(),
       "-:2 a4+d5+e5:2 -:2 a4+d5+e5:2 -:2 a4+d5+e5:2 -:2 bb4+d5+f5:2 | "
       "-:2 a4+d5+e5:2 -:2 bb4+d5+f5:2 -:2 bb4+e5+f5:2 a4+e5+a5:4",
       0.14f, 0.0f, key},
      {SquareBass(), Arpeggio({"a1+a2", "a1+a2", "a1+a2", "bb1+bb2"}, {0, 1}, 2, 8), 0.26f, 0.0f,
       key},
      {Shimmer(10.67f), "a5+e6:32", 0.05f, 0.3f, key},
  };
  song.beats = {{"k.......k.......|k.......k...k...", 0.5f},
                {"....s.......s... s.s.s.s.ssssSSSS", 0.22f, -0.1f}};
  return song;
}

// The hot slow crawl: a heartbeat under a trembling shimmer.
Song Hot(bool cut_in) {
  Song song;
  song.bpm = cut_in ? 84 : 72;
  song.steps = 8;
  song.loop = true;
  song.seed = cut_in ? 81 : 80;
  song.echo_steps = 1.5f;
  song.echo_feedback = 0.35f;
  song.echo_mix = 0.25f;
  Instrument sparkle = Bell();
  sparkle.decay = 0.3f;
  sparkle.fm_index = 1.2f;
  song.parts = {
      {Shimmer(cut_in ? 11.2f : 9.6f), cut_in ? "a5+e6+bb6:8" : "e6+b6:8", 0.08f, 0.0f},
      {sparkle,
       cut_in ? "a6:1 bb6:1 e7:1 bb6:1 a6:1 bb6:1 e7:1 f7:1"
              : "b6:1 c7:1 b6:1 e7:1 b6:1 c7:1 f7:1 e7:1",
       0.09f, 0.4f},
      {SquareBass(), cut_in ? "a1:4 a1:4" : "e1:8", 0.12f, 0.0f},
  };
  song.beats = {{cut_in ? "Pp..Pp.." : "Pp......", 0.9f}};
  return song;
}

Stereo Render(const Song& song) {
  return RenderSong(song);
}

}  // namespace

std::vector<SoundRecipe> EffectSounds() {
  return {
      {"nuvo_rot.OGG", true, [] { return Rot(false); }},
      {"nuvo_rot2.OGG", true, [] { return Rot(true); }},
      {"nuvo_single_rch.OGG", true, [] { return Render(Reach(false)); }},
      {"nuvo_double_rch.OGG", true, [] { return Render(Reach(true)); }},
      {"awa.WAV", false, Bubbles},
      {"medal2.OGG", false, Medal},
      {"stop1.WAV", false, StopButton},
      {"rstop2.WAV", false, ReelStop},
      {"rstop.WAV", true, Payout},
      {"nuvo_sprch2.OGG", true, [] { return Render(RockEscalation()); }},
      {"nuvo_efc2_1.OGG", true, [] { return Render(Hot(false)); }},
      {"nuvo_sprch1.OGG", true, [] { return Render(CutInEscalation(0, 90)); }},
      {"nuvo_sprch1b.OGG", true, [] { return Render(CutInEscalation(2, 91)); }},
      {"nuvo_efc2_1r.OGG", true, [] { return Render(Hot(true)); }},
      {"efc_01.WAV", false, RevivalRush},
  };
}

}  // namespace kirinuma::assets::snd
