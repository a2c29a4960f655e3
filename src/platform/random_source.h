#pragma once
// The game's one source of chance: MT19937, whose output sequence the
// standard fixes, mapped onto 0..n by rejection so every value is equally
// likely. std::uniform_int_distribution is avoided on purpose: its mapping
// differs between standard libraries, and with it the draws of a seed.

#include <cstdint>
#include <random>

namespace kirinuma::platform {

// Maps raw 32-bit outputs onto 0..n (n + 1 outcomes), drawing again while a
// raw value falls in the short last stretch that would favour low results.
// n below 0 gives 0 without drawing.
template <typename NextRaw>
int MapRawUpTo(int n, NextRaw&& next_raw) {
  if (n <= 0) return 0;
  const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
  const std::uint64_t limit = (std::uint64_t{1} << 32) / range * range;
  for (;;) {
    const std::uint64_t raw = static_cast<std::uint32_t>(next_raw());
    if (raw < limit) return static_cast<int>(raw % range);
  }
}

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed) : engine_(seed) {}
  int UpTo(int n) { return MapRawUpTo(n, engine_); }

 private:
  std::mt19937 engine_;
};

// The seed the program starts with: the system's millisecond clock (time
// since boot), so that runs started moments apart still differ.
std::uint32_t MillisecondClockSeed();

}  // namespace kirinuma::platform
