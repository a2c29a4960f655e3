#pragma once
// Turns a decoded sound into the one layout the mixer plays: interleaved
// stereo 16-bit at the device's rate. Done once, at load.

#include <cstdint>
#include <vector>

#include "platform/sound_decode.h"

namespace kirinuma::platform {

// Mono is doubled onto both sides; more than two channels are mixed down to
// one first. A rate change resamples the sound as a ring, its end running
// into its beginning, so that a looped sound still joins without a click.
std::vector<std::int16_t> ConvertToStereo(const DecodedSound& sound, int rate);
// The same, taking over the sound's own samples when they are already in the
// mixer's layout rather than copying them.
std::vector<std::int16_t> ConvertToStereo(DecodedSound&& sound, int rate);

}  // namespace kirinuma::platform
