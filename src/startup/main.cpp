// The kirinuma program: the game on the real platform.
#include "platform/sdl_platform.h"
#include "startup/program_entry.h"

int main() {
  kirinuma::platform::SdlPlatform platform;
  return kirinuma::startup::RunProgram(platform);
}
