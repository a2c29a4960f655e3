#include "platform/sound_convert.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kirinuma::platform {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Zero crossings of the interpolating sinc on each side of a sample.
constexpr int kCrossings = 16;
// More phases than this and we round to the nearest of this many.
constexpr std::int64_t kMaxPhases = 4096;

std::int16_t ToSample(float v) {
  float r = std::nearbyint(v);
  return static_cast<std::int16_t>(std::clamp(r, -32768.0f, 32767.0f));
}

// Windowed-sinc coefficients for each output phase: taps[p * width + k]
// weighs the input sample at offset k - half + 1 from the position's floor.
struct Kernel {
  int half = 0;  // taps each side
  int width = 0;
  std::int64_t phases = 0;
  std::vector<float> taps;
};

Kernel MakeKernel(std::int64_t phases, double cutoff) {
  Kernel k;
  k.half = static_cast<int>(std::ceil(kCrossings / cutoff));
  k.width = 2 * k.half;
  k.phases = phases;
  k.taps.resize(static_cast<std::size_t>(phases * k.width));
  for (std::int64_t p = 0; p < phases; ++p) {
    double frac = static_cast<double>(p) / static_cast<double>(phases);
    float* row = &k.taps[static_cast<std::size_t>(p * k.width)];
    double sum = 0;
    for (int i = 0; i < k.width; ++i) {
      double t = (i - k.half + 1) - frac;  // distance in input samples
      double x = cutoff * t;
      double sinc = std::abs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      double w = t / k.half;  // Blackman window over -1..1
      double window =
          std::abs(w) >= 1 ? 0 : 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2 * kPi * w);
      row[i] = static_cast<float>(sinc * window);
      sum += row[i];
    }
    // Unity gain at every phase, so a constant stays constant.
    for (int i = 0; i < k.width; ++i) row[i] = static_cast<float>(row[i] / sum);
  }
  return k;
}

// planes: one float vector per channel (1 or 2), each n frames long.
std::vector<std::vector<float>> Resample(const std::vector<std::vector<float>>& planes,
                                         std::int64_t in_rate, std::int64_t out_rate) {
  std::int64_t n = static_cast<std::int64_t>(planes[0].size());
  std::int64_t g = std::gcd(in_rate, out_rate);
  std::int64_t up = out_rate / g, down = in_rate / g;
  std::int64_t out_n = (n * up + down / 2) / down;
  std::int64_t phases = std::min(up, kMaxPhases);
  Kernel k = MakeKernel(phases, std::min(1.0, static_cast<double>(up) / static_cast<double>(down)));
  std::vector<std::vector<float>> result(planes.size(),
                                         std::vector<float>(static_cast<std::size_t>(out_n)));
  for (std::size_t c = 0; c < planes.size(); ++c) {
    const float* in = planes[c].data();
    float* out = result[c].data();
    for (std::int64_t j = 0; j < out_n; ++j) {
      std::int64_t pos = j * down;  // in units of 1/up input samples
      std::int64_t base = pos / up;
      std::int64_t phase = (pos % up) * phases / up;
      const float* row = &k.taps[static_cast<std::size_t>(phase * k.width)];
      std::int64_t first = base - k.half + 1;
      float acc = 0;
      if (first >= 0 && first + k.width <= n) {
        // Four running sums, so that the compiler may keep them in one vector.
        const float* src = in + first;
        float part[4] = {0, 0, 0, 0};
        int i = 0;
        for (; i + 4 <= k.width; i += 4)
          for (int l = 0; l < 4; ++l) part[l] += row[i + l] * src[i + l];
        for (; i < k.width; ++i) part[0] += row[i] * src[i];
        acc = (part[0] + part[1]) + (part[2] + part[3]);
      } else {
        // Near either end: the ring wraps around.
        for (int i = 0; i < k.width; ++i) {
          std::int64_t at = (first + i) % n;
          if (at < 0) at += n;
          acc += row[i] * in[at];
        }
      }
      out[j] = acc;
    }
  }
  return result;
}

}  // namespace

std::vector<std::int16_t> ConvertToStereo(const DecodedSound& sound, int rate) {
  int channels = sound.channels;
  if (channels < 1 || sound.samples.empty() || rate <= 0 || sound.rate <= 0) return {};
  std::size_t frames = sound.samples.size() / static_cast<std::size_t>(channels);
  const std::int16_t* s = sound.samples.data();
  std::vector<std::int16_t> out;

  if (sound.rate == rate && channels <= 2) {
    out.resize(frames * 2);
    if (channels == 2) {
      std::copy(s, s + frames * 2, out.begin());
    } else {
      for (std::size_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = s[i];
    }
    return out;
  }

  int planes_n = channels == 2 ? 2 : 1;
  std::vector<std::vector<float>> planes(planes_n, std::vector<float>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    if (channels == 2) {
      planes[0][i] = s[2 * i];
      planes[1][i] = s[2 * i + 1];
    } else {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += s[i * channels + c];
      planes[0][i] = sum / static_cast<float>(channels);
    }
  }
  if (sound.rate != rate) planes = Resample(planes, sound.rate, rate);
  std::size_t out_frames = planes[0].size();
  out.resize(out_frames * 2);
  const std::vector<float>& left = planes[0];
  const std::vector<float>& right = planes[planes_n - 1];
  for (std::size_t i = 0; i < out_frames; ++i) {
    out[2 * i] = ToSample(left[i]);
    out[2 * i + 1] = ToSample(right[i]);
  }
  return out;
}

std::vector<std::int16_t> ConvertToStereo(DecodedSound&& sound, int rate) {
  if (sound.rate == rate && sound.channels == 2 && rate > 0 && !sound.samples.empty() &&
      sound.samples.size() % 2 == 0)
    return std::move(sound.samples);
  return ConvertToStereo(static_cast<const DecodedSound&>(sound), rate);
}

}  // namespace kirinuma::platform
