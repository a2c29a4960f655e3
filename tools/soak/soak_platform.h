#pragma once
// The test platform with sounds that end: a sound started once plays for a
// fixed stretch of the simulated clock, so every wait on a jingle, the
// decision sound or the fanfare passes as in real play. Loops never end.

#include <array>
#include <cstdint>

#include "support/test_platform.h"

namespace kirinuma::soak {

class SoakPlatform final : public testing::TestPlatform {
 public:
  // About the length of the longer jingles; every once-sound gets it.
  static constexpr std::int64_t kOnceSoundUs = 2'000'000;

  int StartSound(int sound, int mode, int from_start) override {
    const int result = TestPlatform::StartSound(sound, mode, from_start);
    if (sound >= 0 && sound < kMaxHandles) {
      ends_at_[sound] = mode == kOnce ? Now() + kOnceSoundUs : kNever;
    }
    return result;
  }

  int QuerySoundPlaying(int sound) override {
    if (sound >= 0 && sound < kMaxHandles && Now() >= ends_at_[sound]) FinishSound(sound);
    return TestPlatform::QuerySoundPlaying(sound);
  }

  // True while the sound plays and was started to loop.
  bool Looping(int sound) {
    return sound >= 0 && sound < kMaxHandles && ends_at_[sound] == kNever &&
           TestPlatform::QuerySoundPlaying(sound) == 1;
  }

 private:
  static constexpr int kOnce = 1;
  static constexpr int kMaxHandles = 4096;
  static constexpr std::int64_t kNever = INT64_MAX;
  std::array<std::int64_t, kMaxHandles> ends_at_ = [] {
    std::array<std::int64_t, kMaxHandles> a{};
    a.fill(kNever);
    return a;
  }();
};

}  // namespace kirinuma::soak
