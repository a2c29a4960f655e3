#pragma once
// The rules' MachineIo over the platform and the asset slots. A sound whose
// slot holds no handle (its file failed to load) never starts and never
// counts as playing, so no wait on it can hold the machine. A sound that did
// load counts as playing for any non-zero answer of the platform, so a
// released one (the pass of a display-mode switch) still counts as playing.
//
// A key that names no sound slot is a slip in the code that wrote it (a wait
// on a misspelt key would pass silently). Where slips are fatal (tests, soak
// runs, debug builds) it ends the run at once, naming the key; the release
// program treats it as a sound that failed to load.

#include "machine/machine_io.h"
#include "platform/platform.h"
#include "presentation/asset_table.h"

namespace kirinuma::presentation {

class PlatformIo final : public machine::MachineIo {
 public:
  PlatformIo(platform::Platform& platform, const AssetSlots& slots, bool unknown_key_fatal = true)
      : platform_(platform), slots_(slots), unknown_key_fatal_(unknown_key_fatal) {}

  int RandomUpTo(int n) override;
  machine::LocalTime GetLocalDateTime() override;
  void SleepMilliseconds(int ms) override;
  void StartSound(std::string_view key, int mode) override;
  void HaltSound(std::string_view key) override;
  bool SoundPlaying(std::string_view key) override;

 private:
  // The key's handle: kNoHandle for a failed load or, unless that is fatal,
  // a key with no slot.
  int Handle(std::string_view key) const;

  platform::Platform& platform_;
  const AssetSlots& slots_;
  bool unknown_key_fatal_;
};

}  // namespace kirinuma::presentation
