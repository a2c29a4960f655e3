/*
 * Renders notes, pings and drums into a stereo float buffer, then shapes the whole buffer and
 * turns it into 16-bit samples. The Add functions sum onto what the buffer already holds, so
 * layers may overlap, while the later stages rewrite it in place. The caller's Noise is the state
 * that voices share: each draw advances it, so adding, dropping or reordering noisy voices changes
 * those rendered after them. Master measures with LoudnessDb before it scales and limits, so
 * anything that alters the level belongs before it, and ToPcm16 comes last.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace kirinuma::assets::snd {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTargetLoudnessDb = -18.0;

// Softens the jump of a wave whose phase t wraps at 1, scaled for a rise from -1 to +1 at phase 0.
// Just before the wrap it climbs from 0 to 1, just after it runs from -1 back to 0, so both sides
// meet at 0. Further than one phase step dt from the wrap it adds nothing. This reduces aliasing.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Chamberlin state-variable filter, low-pass output.
struct Svf {
  float f = 0, damp = 1.3f, low = 0, band = 0;
  explicit Svf(float hz) {
    f = static_cast<float>(2.0 * std::sin(kPi * std::min(hz, 9000.0f) / kRate));
  }
  float Low(float in) {
    // The order matters: high is taken from the new low but the old band, and band is then moved
    // by that high.
    low += f * band;
    float high = in - low - damp * band;
    band += f * high;
    return low;
  }
};

// Equal-power panning: the squares of the two gains always sum to 2. Pan 0 gives 1 and 1, so a
// centred sound keeps its level; pan -1 gives about 1.414 and 0.
void PanGains(float pan, float* lg, float* rg) {
  double a = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
  *lg = static_cast<float>(std::cos(a) * std::sqrt(2.0));
  *rg = static_cast<float>(std::sin(a) * std::sqrt(2.0));
}

// Envelope of a struck sound: 1 ms rise, exponential fall, and a linear
// run-out over its last tenth so it lands on zero.
float StrikeEnvelope(std::size_t i, std::size_t n, float decay_s) {
  double t = static_cast<double>(i) / kRate;
  double rise = std::min(1.0, t / 0.001);
  // With n = 1000 the divisor is 101, so the tail stays at 1 up to i = 899 and is 1/101 at i =
  // 999. The subtraction is unsigned, so i must not exceed n.
  double tail = std::min(1.0, static_cast<double>(n - i) / (0.1 * n + 1.0));
  return static_cast<float>(rise * std::exp(-t / decay_s) * tail);
}

// A burst of filtered noise: high-passed (bright) when hp is set, else low-passed.
void AddNoiseBurst(Stereo& out, std::size_t start, float decay_s, float length_s, float cutoff,
                   bool hp, float gain, float pan, Noise& noise) {
  std::size_t n = Samples(length_s);
  float lg, rg;
  PanGains(pan, &lg, &rg);
  Svf filter(cutoff);
  for (std::size_t i = 0; i < n; ++i) {
    float x = noise.Next();
    float lp = filter.Low(x);
    // Subtracting the low-passed signal from the input leaves the high part, so one filter serves
    // both kinds of burst.
    float s = (hp ? x - lp : lp) * StrikeEnvelope(i, n, decay_s) * gain;
    out.Add(start + i, s * lg, s * rg);
  }
}

}  // namespace

void Stereo::Mix(const Stereo& other, float gain, std::size_t at) {
  if (at + other.size() > size()) Resize(at + other.size());
  for (std::size_t i = 0; i < other.size(); ++i) {
    l[at + i] += other.l[i] * gain;
    r[at + i] += other.r[i] * gain;
  }
}

// Rounds to the nearest sample, so 0.004 s gives 176. The length must not be negative, as the
// result is unsigned.
std::size_t Samples(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// One xorshift step. A state of 0 would stay 0 for ever, which is why the constructor replaces a
// zero seed. The top 24 bits, 0 to 16777215, divide by 2^23 to just below 2, and a float holds
// each result exactly.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>((state_ >> 8) * (1.0 / 8388608.0) - 1.0);
}

float Noise::Uniform(float lo, float hi) {
  return lo + (Next() + 1.0f) * 0.5f * (hi - lo);
}

// Uses the raw state after one step, not the float Next returns. n must be at least 1, since the
// remainder by 0 is undefined.
int Noise::UpTo(int n) {
  Next();
  return static_cast<int>(state_ % static_cast<std::uint32_t>(n));
}

// Equal temperament around A4: 69 gives 440 Hz, and 81, twelve semitones up, gives 880 Hz.
float MidiToHz(float midi) {
  return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0));
}

void AddNote(Stereo& out, std::size_t start, std::size_t gate_samples, float hz,
             const Instrument& inst, float gain, float pan, Noise& noise) {
  std::size_t hold = std::max<std::size_t>(1, static_cast<std::size_t>(gate_samples * inst.gate));
  // The lower bounds keep rel and att above zero, as both are divisors below, and stop a zero
  // setting from making an abrupt edge.
  std::size_t rel = Samples(std::max(inst.release, 0.005f));
  std::size_t att = Samples(std::max(inst.attack, 0.002f));
  std::size_t total = hold + rel;
  float lg, rg;
  PanGains(pan, &lg, &rg);
  int copies = std::max(1, inst.unison);
  std::vector<double> phase(copies), mod_phase(copies), ratio(copies);
  for (int u = 0; u < copies; ++u) {
    // Spreads the copies evenly around hz: three copies with detune 12 sit at -6, 0 and +6 cents.
    // A single copy is handled apart because copies - 1 would be 0.
    double cents = copies == 1 ? 0.0 : inst.detune * (u / (copies - 1.0) - 0.5);
    ratio[u] = std::pow(2.0, cents / 1200.0);
    // Staggered starting phases keep the copies from beginning as one reinforced wave.
    phase[u] = 0.31 * u - std::floor(0.31 * u);
  }
  Svf filter(inst.lowpass > 0 ? inst.lowpass : 9000.0f);
  Svf breath_filter(hz * 2.0f);
  // Level while the note is held: a linear rise to 1 over att samples, then an exponential fall
  // towards sustain.
  auto level_at = [&](std::size_t i) {
    if (i < att) return static_cast<double>(i) / att;
    double t = static_cast<double>(i - att) / kRate;
    return inst.sustain + (1.0 - inst.sustain) * std::exp(-t / std::max(inst.decay, 0.001f));
  };
  // The release starts from the level reached, even in mid-attack: with hold 44 and att 88 it
  // falls from 0.5, with no jump.
  double held_level = level_at(hold);
  for (std::size_t i = 0; i < total; ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = i < hold ? level_at(i) : held_level * (1.0 - static_cast<double>(i - hold) / rel);
    double vib = 0.0;
    if (inst.vibrato > 0) {
      // The vibrato fades in over a quarter of a second once its delay has passed.
      double ramp = std::clamp((t - inst.vibrato_delay) / 0.25, 0.0, 1.0);
      vib = inst.vibrato * ramp * std::sin(2 * kPi * inst.vibrato_rate * t);
    }
    double f = hz * std::pow(2.0, vib / 12.0);
    double s = 0.0;
    for (int u = 0; u < copies; ++u) {
      double fu = f * ratio[u];
      double dt = fu / kRate;
      double p = phase[u];
      // p is the phase in cycles, from 0 up to 1. Square and saw jump and so need PolyBlep; the
      // other waves have no such step.
      switch (inst.wave) {
        case Wave::kSine:
          s += std::sin(2 * kPi * p);
          break;
        case Wave::kTriangle:
          s += 1.0 - 4.0 * std::abs(p - 0.5);
          break;
        case Wave::kSquare: {
          // q is the phase counted from the falling edge, reaching 0 where p equals duty. Its
          // correction is subtracted because that edge goes down.
          double q = p + 1.0 - inst.duty;
          q -= std::floor(q);
          s += (p < inst.duty ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(q, dt);
          break;
        }
        case Wave::kSaw:
          s += 2.0 * p - 1.0 - PolyBlep(p, dt);
          break;
        case Wave::kFm: {
          // The index shrinks as the note rings, so the tone starts bright and grows purer: index
          // 3 with fm_decay 2 is about 1.1 after half a second.
          double index = inst.fm_index * std::exp(-inst.fm_decay * t);
          s += std::sin(2 * kPi * p + index * std::sin(2 * kPi * mod_phase[u]));
          mod_phase[u] += dt * inst.fm_ratio;
          mod_phase[u] -= std::floor(mod_phase[u]);
          break;
        }
        case Wave::kFlute:
          // The only voice here that draws from noise, and it does so even when breath is 0.
          s += std::sin(2 * kPi * p) + 0.12 * std::sin(4 * kPi * p) +
               inst.breath * 4.0 * breath_filter.Low(noise.Next());
          break;
      }
      phase[u] += dt;
      phase[u] -= std::floor(phase[u]);
    }
    // Averaging keeps more unison copies from raising the peak level.
    s /= copies;
    if (inst.lowpass > 0) s = filter.Low(static_cast<float>(s));
    if (inst.tremolo > 0)
      s *= 1.0 - inst.tremolo * 0.5 * (1.0 - std::cos(2 * kPi * inst.tremolo_rate * t));
    float v = static_cast<float>(s * env * gain);
    out.Add(start + i, v * lg, v * rg);
  }
}

void AddPing(Stereo& out, std::size_t start, float hz_from, float hz_to, float glide_s,
             float decay_s, float length_s, float gain, float pan) {
  std::size_t n = Samples(length_s);
  float lg, rg;
  PanGains(pan, &lg, &rg);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    // The frequency closes in on hz_to exponentially: from 150 to 46 with a glide of 0.04 s it is
    // about 84 Hz after 0.04 s.
    double f = hz_to + (hz_from - hz_to) * std::exp(-t / std::max(glide_s, 1e-4f));
    float s = static_cast<float>(std::sin(2 * kPi * phase)) * StrikeEnvelope(i, n, decay_s) * gain;
    out.Add(start + i, s * lg, s * rg);
    // Summing the phase step by step keeps the sine continuous while its frequency moves.
    phase += f / kRate;
    phase -= std::floor(phase);
  }
}

// Each drum layers pings for its pitched body and noise bursts for its attack or hiss, all from
// the same start. Wood block and heart draw no noise.
void AddDrum(Stereo& out, std::size_t start, Drum drum, float gain, float pan, Noise& noise) {
  switch (drum) {
    case Drum::kKick:
      AddPing(out, start, 150, 46, 0.04f, 0.16f, 0.4f, gain, pan);
      AddNoiseBurst(out, start, 0.004f, 0.02f, 2500, false, gain * 0.3f, pan, noise);
      break;
    case Drum::kSnare:
      AddPing(out, start, 240, 185, 0.02f, 0.06f, 0.15f, gain * 0.5f, pan);
      AddNoiseBurst(out, start, 0.09f, 0.25f, 1800, true, gain * 0.7f, pan, noise);
      break;
    case Drum::kHat:
      AddNoiseBurst(out, start, 0.025f, 0.08f, 7000, true, gain, pan, noise);
      break;
    case Drum::kOpenHat:
      AddNoiseBurst(out, start, 0.14f, 0.35f, 7000, true, gain, pan, noise);
      break;
    case Drum::kTaiko:
      AddPing(out, start, 105, 68, 0.07f, 0.3f, 0.8f, gain, pan);
      AddNoiseBurst(out, start, 0.05f, 0.2f, 600, false, gain * 0.8f, pan, noise);
      break;
    case Drum::kShime:
      AddPing(out, start, 360, 280, 0.03f, 0.07f, 0.25f, gain * 0.8f, pan);
      AddNoiseBurst(out, start, 0.02f, 0.08f, 3000, false, gain * 0.5f, pan, noise);
      break;
    case Drum::kWoodBlock:
      AddPing(out, start, 1300, 1250, 0.01f, 0.03f, 0.1f, gain, pan);
      AddPing(out, start, 1950, 1900, 0.01f, 0.018f, 0.06f, gain * 0.4f, pan);
      break;
    case Drum::kShaker:
      AddNoiseBurst(out, start, 0.035f, 0.1f, 5000, true, gain, pan, noise);
      break;
    case Drum::kHyoshigi:
      AddPing(out, start, 2200, 2150, 0.01f, 0.02f, 0.07f, gain, pan);
      AddPing(out, start, 3350, 3300, 0.01f, 0.012f, 0.05f, gain * 0.5f, pan);
      AddNoiseBurst(out, start, 0.004f, 0.02f, 4000, true, gain * 0.4f, pan, noise);
      break;
    case Drum::kHeart:
      AddPing(out, start, 75, 44, 0.05f, 0.11f, 0.32f, gain, pan);
      break;
    case Drum::kCymbal:
      AddNoiseBurst(out, start, 0.5f, 1.6f, 6000, true, gain * 0.8f, pan, noise);
      for (float hz : {3130.0f, 4710.0f, 5930.0f, 7370.0f})
        AddPing(out, start, hz, hz, 0.01f, 0.45f, 1.4f, gain * 0.08f, pan);
      break;
  }
}

void LowPass(std::vector<float>& x, float hz, bool circular) {
  Svf filter(hz);
  // The first pass only primes the filter state and its output is dropped; the second writes the
  // result.
  if (circular)
    for (float v : x) filter.Low(v);
  for (float& v : x) v = filter.Low(v);
}

// Does nothing for an empty buffer or a delay that rounds to 0 samples. Feedback must stay below
// 1, or the echoes never die away. A circular buffer must be at least as long as the delay, or the
// index i + n - d underflows.
void Echo(Stereo& x, float delay_s, float feedback, float mix, bool circular) {
  std::size_t d = Samples(delay_s);
  std::size_t n = x.size();
  if (d == 0 || n == 0) return;
  if (!circular) {
    // Counts the repeats until the echo falls to a thousandth: feedback 0.5 gives 10, so the
    // buffer grows by 11 delays. The 0.05 floor avoids the logarithm of 0.
    std::size_t repeats =
        static_cast<std::size_t>(std::ceil(std::log(0.001) / std::log(std::max(feedback, 0.05f))));
    n += d * (repeats + 1);
    x.Resize(n);
  }
  // Ping-pong: each channel's echo feeds the other.
  std::vector<float> el(n, 0.0f), er(n, 0.0f);
  // On the first lap the echoes that wrap from the end are not computed yet, so further laps let
  // them build up towards their steady level.
  int laps = circular ? 4 : 1;
  for (int lap = 0; lap < laps; ++lap) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!circular && i < d) continue;
      std::size_t j = (i + n - d) % n;
      // A click on the left at sample 0 comes back on the right at d, then on the left at 2d
      // scaled by feedback.
      el[i] = x.r[j] + feedback * er[j];
      er[i] = x.l[j] + feedback * el[j];
    }
  }
  // Mixed in only now, as the laps above must read the dry signal.
  for (std::size_t i = 0; i < n; ++i) {
    x.l[i] += mix * el[i];
    x.r[i] += mix * er[i];
  }
}

void WrapTail(Stereo& x, std::size_t loop_length) {
  for (std::size_t i = loop_length; i < x.size(); ++i) {
    // The remainder folds tails longer than the loop several times: with a loop of 100, sample 250
    // lands on 50. loop_length must not be 0 when x holds samples.
    x.l[i % loop_length] += x.l[i];
    x.r[i % loop_length] += x.r[i];
  }
  x.Resize(loop_length);
}

void CrossfadeLoop(Stereo& x, std::size_t loop_length) {
  // x must hold at least loop_length samples, or the unsigned subtraction wraps.
  std::size_t overlap = std::min(x.size() - loop_length, loop_length);
  for (std::size_t i = 0; i < overlap; ++i) {
    float w = static_cast<float>(i) / overlap;
    // At i = 0 the head is wholly the sample that followed the loop's last one, so the join
    // continues the original waveform.
    x.l[i] = x.l[i] * w + x.l[loop_length + i] * (1.0f - w);
    x.r[i] = x.r[i] * w + x.r[loop_length + i] * (1.0f - w);
  }
  x.Resize(loop_length);
}

void RotateToQuietStart(Stereo& x, double search_s) {
  const std::size_t n = x.size();
  if (n == 0) return;
  const std::size_t reach = std::min(n / 2, Samples(search_s));
  std::size_t best = 0;
  // Above the 1.5 that samples within full scale can score at most, so the first candidate then
  // always replaces it.
  float best_level = 2.0f;
  // A codec's error near the start grows with the level around it, so a
  // quiet neighbourhood counts as well as a sample near zero.
  const std::size_t around = std::min<std::size_t>(n / 2, 88);
  auto peak = [&](std::size_t k) { return std::max(std::abs(x.l[k % n]), std::abs(x.r[k % n])); };
  for (std::size_t d = 0; d <= 2 * reach; ++d) {
    // Adding n before subtracting keeps the unsigned index from going below 0; candidates run from
    // reach before the start to reach after it.
    std::size_t k = (n + d - reach) % n;
    float local = 0.0f;
    for (std::size_t j = 0; j <= 2 * around; ++j) local = std::max(local, peak(k + n + j - around));
    float level = peak(k) + 0.5f * local;
    if (level < best_level) {
      best_level = level;
      best = k;
    }
  }
  // Both channels turn by the same amount, which keeps them aligned.
  std::rotate(x.l.begin(), x.l.begin() + best, x.l.end());
  std::rotate(x.r.begin(), x.r.begin() + best, x.r.end());
}

// The fade-out is counted from the buffer's end, including any silence that Stereo::Add left there
// when it grew. Where the fades overlap, both apply.
void FadeEdges(Stereo& x, double fade_in_s, double fade_out_s) {
  std::size_t n = x.size();
  std::size_t a = std::min(n, Samples(fade_in_s)), b = std::min(n, Samples(fade_out_s));
  for (std::size_t i = 0; i < a; ++i) {
    float w = static_cast<float>(i) / a;
    x.l[i] *= w;
    x.r[i] *= w;
  }
  for (std::size_t i = 0; i < b; ++i) {
    float w = static_cast<float>(i) / b;
    x.l[n - 1 - i] *= w;
    x.r[n - 1 - i] *= w;
  }
}

double LoudnessDb(const Stereo& x, bool loop) {
  std::size_t n = x.size();
  if (n == 0) return -200.0;
  std::size_t w = std::min(n, Samples(0.3));
  auto power = [&](std::size_t i) {
    i %= n;
    return 0.5 * (static_cast<double>(x.l[i]) * x.l[i] + static_cast<double>(x.r[i]) * x.r[i]);
  };
  double sum = 0.0;
  for (std::size_t i = 0; i < w; ++i) sum += power(i);
  double best = sum;
  // A loop also tries windows that run across the join; a sound played once stops at the last
  // window that fits.
  std::size_t last = loop ? n : n - w;
  for (std::size_t i = 0; i < last; ++i) {
    // Slides the window by one sample, adding the one that enters and dropping the one that
    // leaves, so the cost does not depend on its length.
    sum += power(i + w) - power(i);
    best = std::max(best, sum);
  }
  return 10.0 * std::log10(std::max(best / w, 1e-20));
}

void Master(Stereo& x, bool loop, float ceiling_db) {
  std::size_t n = x.size();
  if (n == 0) return;
  // A sound measured at -24 dB gets +6 dB, a factor of about 2. The limiter below only turns down,
  // so a limited sound can end under the target.
  float gain = static_cast<float>(std::pow(10.0, (kTargetLoudnessDb - LoudnessDb(x, loop)) / 20.0));
  for (std::size_t i = 0; i < n; ++i) {
    x.l[i] *= gain;
    x.r[i] *= gain;
  }
  // Look-ahead limiter: the gain each sample needs, its minimum over a
  // window, then a box average over the same window; the average never
  // exceeds what any sample inside it needs.
  const float ceiling = static_cast<float>(std::pow(10.0, ceiling_db / 20.0));
  const std::size_t half = Samples(0.004);
  const std::size_t pad = loop ? half : 0;
  auto needed = [&](std::ptrdiff_t k) {
    if (loop) {
      // C++ remainders keep the sign, so n is added: with n = 100, k = -1 becomes 99.
      k = ((k % static_cast<std::ptrdiff_t>(n)) + n) % n;
    } else if (k < 0 || k >= static_cast<std::ptrdiff_t>(n)) {
      return 1.0f;
    }
    float peak = std::max(std::abs(x.l[k]), std::abs(x.r[k]));
    return peak > ceiling ? ceiling / peak : 1.0f;
  };
  // Minimum over [k - half, k + half] for k in [-half - pad, n + half + pad).
  std::ptrdiff_t lo = -static_cast<std::ptrdiff_t>(half + pad);
  std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(n + half + pad);
  std::vector<float> minimum(hi - lo);
  // Holds positions in rising order with strictly rising gains, so the front is the window's
  // minimum. An entry is dropped once a later one is as low, as it can never be the minimum again.
  std::deque<std::pair<std::ptrdiff_t, float>> window;
  std::ptrdiff_t next = lo - static_cast<std::ptrdiff_t>(half);
  for (std::ptrdiff_t k = lo; k < hi; ++k) {
    for (; next <= k + static_cast<std::ptrdiff_t>(half); ++next) {
      float g = needed(next);
      while (!window.empty() && window.back().second >= g) window.pop_back();
      window.emplace_back(next, g);
    }
    while (window.front().first < k - static_cast<std::ptrdiff_t>(half)) window.pop_front();
    minimum[k - lo] = window.front().second;
  }
  // Running sums make each box average a single subtraction, whatever the window's width.
  std::vector<double> prefix(minimum.size() + 1, 0.0);
  for (std::size_t k = 0; k < minimum.size(); ++k) prefix[k + 1] = prefix[k] + minimum[k];
  for (std::size_t i = 0; i < n; ++i) {
    // Index in minimum of position i - half; the average covers 353 entries. A lone peak at twice
    // the ceiling needs 0.5, all 353 minima around it are 0.5, and so it gets exactly that, while
    // the gain glides back to 1 on both sides.
    std::ptrdiff_t a = static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(half) - lo;
    std::ptrdiff_t b = a + 2 * static_cast<std::ptrdiff_t>(half) + 1;
    float g = static_cast<float>((prefix[b] - prefix[a]) / (b - a));
    x.l[i] *= g;
    x.r[i] *= g;
  }
}

std::vector<std::int16_t> ToPcm16(const Stereo& x) {
  std::vector<std::int16_t> pcm(x.size() * 2);
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Clamped before the cast, since an out-of-range value would not survive it. The range is
    // symmetric, so -32768 is never written.
    pcm[2 * i] =
        static_cast<std::int16_t>(std::clamp(std::lrint(x.l[i] * 32767.0f), -32767L, 32767L));
    pcm[2 * i + 1] =
        static_cast<std::int16_t>(std::clamp(std::lrint(x.r[i] * 32767.0f), -32767L, 32767L));
  }
  return pcm;
}

}  // namespace kirinuma::assets::snd
