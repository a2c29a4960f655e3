#include "presentation/platform_io.h"

namespace kirinuma::presentation {

int PlatformIo::RandomUpTo(int n) {
  return platform_.RandomUpTo(n);
}

machine::LocalTime PlatformIo::GetLocalDateTime() {
  platform::DateTime t;
  platform_.GetLocalDateTime(&t);
  return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

void PlatformIo::SleepMilliseconds(int ms) {
  platform_.Sleep(ms);
}

void PlatformIo::StartSound(std::string_view key, int mode) {
  const int handle = SoundHandle(slots_, key);
  if (handle == kNoHandle) return;
  platform_.StartSound(handle,
                       mode == machine::kSoundLoop ? platform::kPlayLoop : platform::kPlayOnce, 1);
}

void PlatformIo::HaltSound(std::string_view key) {
  const int handle = SoundHandle(slots_, key);
  if (handle == kNoHandle) return;
  platform_.HaltSound(handle);
}

bool PlatformIo::SoundPlaying(std::string_view key) {
  const int handle = SoundHandle(slots_, key);
  if (handle == kNoHandle) return false;
  return platform_.QuerySoundPlaying(handle) != 0;
}

}  // namespace kirinuma::presentation
