#pragma once
// What the loader fuzzers check of every answer, beyond not crashing: a
// refusal says why; an accepted sound is one the mixer can take whole.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sound_decode.h"
#include "platform/sound_decoders.h"

namespace kirinuma::fuzz {

// A failed check is a finding: libFuzzer keeps the input that caused it.
inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void CheckSound(bool accepted, const platform::DecodedSound& sound,
                       const std::string& error) {
  namespace detail = platform::detail;
  if (!accepted) {
    Check(!error.empty(), "a refused sound gives a reason");
    return;
  }
  Check(detail::RateAndChannelsTaken(sound.rate, sound.channels),
        "an accepted sound's rate and channel count are sane");
  Check(!sound.samples.empty() && sound.samples.size() % sound.channels == 0,
        "an accepted sound has whole frames");
  Check(!detail::LongerThanTaken(sound.samples.size() / sound.channels, sound.rate),
        "an accepted sound is no longer than the mixer takes");
}

}  // namespace kirinuma::fuzz
