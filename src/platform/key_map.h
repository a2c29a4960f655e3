#pragma once
// The game names its keys by PC set-1 scan codes; SDL and X11 name them
// otherwise. One table ties the three together.

#include <SDL2/SDL_scancode.h>

#include <span>

namespace kirinuma::platform {

struct KeyMapping {
  int scan_code;         // the game's code
  SDL_Scancode sdl;      // SDL's physical key
  unsigned long keysym;  // X11 keysym, for reading the key in the background
};

// Every key the game reads, plus Kanji, which QueryAnyInput leaves out.
std::span<const KeyMapping> KeyTable();

// SDL_SCANCODE_UNKNOWN for a code the game never reads.
SDL_Scancode SdlScancodeForKey(int scan_code);
// -1 for a key the game never reads.
int KeyForSdlScancode(SDL_Scancode sdl);
// 0 for a code the game never reads.
unsigned long KeysymForKey(int scan_code);

}  // namespace kirinuma::platform
