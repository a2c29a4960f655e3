/*
 * Makes a seed from the steady clock's milliseconds, keeping the low 32 bits, which wrap after
 * about 49.7 days.
 */
#include "platform/random_source.h"

#include <chrono>

namespace kirinuma::platform {

std::uint32_t MillisecondClockSeed() {
  const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

}  // namespace kirinuma::platform
