#pragma once
// The rules' MachineIo over the platform and the asset slots. A sound whose
// slot holds no handle (its file failed to load) never starts and never
// counts as playing, so no wait on it can hold the machine. A sound that did
// load counts as playing for any non-zero answer of the platform, so a
// released one (the pass of a display-mode switch) still counts as playing.

#include "machine/machine_io.h"
#include "platform/platform.h"
#include "presentation/asset_table.h"

namespace kirinuma::presentation {

class PlatformIo final : public machine::MachineIo {
 public:
  PlatformIo(platform::Platform& platform, const AssetSlots& slots)
      : platform_(platform), slots_(slots) {}

  int RandomUpTo(int n) override;
  machine::LocalTime GetLocalDateTime() override;
  void SleepMilliseconds(int ms) override;
  void StartSound(std::string_view key, int mode) override;
  void HaltSound(std::string_view key) override;
  bool SoundPlaying(std::string_view key) override;

 private:
  platform::Platform& platform_;
  const AssetSlots& slots_;
};

}  // namespace kirinuma::presentation
