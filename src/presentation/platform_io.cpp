/*
 * Gives the game rules sound, time, pauses and random numbers by passing their calls to the
 * platform, with sound keys first turned into handles from the asset slots. The three sound
 * methods share that lookup; without a handle they do nothing or answer false.
 */
#include "presentation/platform_io.h"

#include <cstdio>
#include <cstdlib>

namespace kirinuma::presentation {

int PlatformIo::Handle(std::string_view key) const {
  const int slot = SoundSlot(key);
  if (slot >= 0) return slots_.Sound[slot];
  if (unknown_key_fatal_) {
    // The key is a string_view and need not end in a null, so its length is passed along.
    std::fprintf(stderr, "kirinuma: no sound slot for the key \"%.*s\"\n",
                 static_cast<int>(key.size()), key.data());
    std::abort();
  }
  return kNoHandle;
}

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
  const int handle = Handle(key);
  if (handle == kNoHandle) return;
  // Any mode other than kSoundLoop plays once.
  platform_.StartSound(handle,
                       mode == machine::kSoundLoop ? platform::kPlayLoop : platform::kPlayOnce, 1);
}

void PlatformIo::HaltSound(std::string_view key) {
  const int handle = Handle(key);
  if (handle == kNoHandle) return;
  platform_.HaltSound(handle);
}

bool PlatformIo::SoundPlaying(std::string_view key) {
  const int handle = Handle(key);
  if (handle == kNoHandle) return false;
  return platform_.QuerySoundPlaying(handle) != 0;
}

}  // namespace kirinuma::presentation
