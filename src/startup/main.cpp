// The kirinuma program: the game on the real platform.
#include "platform/sdl_platform.h"
#include "startup/program_entry.h"

namespace {

// A slip in the code (a sound key with no slot) stops a debug build at once;
// the player's release build plays on without that sound.
#ifdef NDEBUG
constexpr bool kUnknownSoundKeyFatal = false;
#else
constexpr bool kUnknownSoundKeyFatal = true;
#endif

}  // namespace

int main() {
  kirinuma::platform::SdlPlatform platform;
  return kirinuma::startup::RunProgram(platform, kUnknownSoundKeyFatal);
}
