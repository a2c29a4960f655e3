#pragma once
// The narrow window through which the rules reach the world: chance, the
// local time, a short pause, and the sounds, named by their asset key.

#include <string_view>

namespace kirinuma::machine {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

inline constexpr int kSoundOnce = 1;
inline constexpr int kSoundLoop = 3;

class MachineIo {
 public:
  virtual ~MachineIo() = default;
  // Uniform integer in 0..n inclusive.
  virtual int RandomUpTo(int n) = 0;
  virtual LocalTime GetLocalDateTime() = 0;
  // Gives up the processor for about this long (the start's minimum interval).
  virtual void SleepMilliseconds(int ms) = 0;
  // Sounds by asset key ("nuvo_rot", "rstop2", ...). Starting always plays
  // from the beginning; mode kSoundOnce or kSoundLoop. A sound whose file
  // failed to load does nothing and counts as not playing.
  virtual void StartSound(std::string_view key, int mode) = 0;
  virtual void HaltSound(std::string_view key) = 0;
  virtual bool SoundPlaying(std::string_view key) = 0;
};

}  // namespace kirinuma::machine
