/*
 * Holds the fixed table of keys and searches it from either side: by the game's scan code for
 * SDL's key or the X11 keysym, and by SDL's key for the scan code. Each search goes through the
 * entries in order and falls back to a value that means no key.
 */
#include "platform/key_map.h"

#include <X11/keysym.h>

#include <array>

#include "platform/platform.h"

namespace kirinuma::platform {
namespace {

// Kanji is the Zenkaku/Hankaku key of Japanese keyboards. It has no keysym
// here: it is never read in the background, only skipped by QueryAnyInput.
constexpr std::array<KeyMapping, 16> kKeys{{
    {key::kUp, SDL_SCANCODE_UP, XK_Up},
    {key::kDown, SDL_SCANCODE_DOWN, XK_Down},
    {key::kLeft, SDL_SCANCODE_LEFT, XK_Left},
    {key::kRight, SDL_SCANCODE_RIGHT, XK_Right},
    {key::kSpace, SDL_SCANCODE_SPACE, XK_space},
    {key::kCtrlLeft, SDL_SCANCODE_LCTRL, XK_Control_L},
    {key::kCtrlRight, SDL_SCANCODE_RCTRL, XK_Control_R},
    {0x3B, SDL_SCANCODE_F1, XK_F1},
    {0x3C, SDL_SCANCODE_F2, XK_F2},
    {0x3D, SDL_SCANCODE_F3, XK_F3},
    {0x3E, SDL_SCANCODE_F4, XK_F4},
    {0x3F, SDL_SCANCODE_F5, XK_F5},
    {0x40, SDL_SCANCODE_F6, XK_F6},
    {0x41, SDL_SCANCODE_F7, XK_F7},
    {0x42, SDL_SCANCODE_F8, XK_F8},
    {key::kKanji, SDL_SCANCODE_LANG5, 0},
}};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const KeyMapping> KeyTable() {
  return kKeys;
}

SDL_Scancode SdlScancodeForKey(int scan_code) {
  for (const auto& k : kKeys)
    if (k.scan_code == scan_code) return k.sdl;
  return SDL_SCANCODE_UNKNOWN;
}

int KeyForSdlScancode(SDL_Scancode sdl) {
  // Unknown keys all share this one value, so it is turned away before the search and can match no
  // entry.
  if (sdl == SDL_SCANCODE_UNKNOWN) return -1;
  for (const auto& k : kKeys)
    if (k.sdl == sdl) return k.scan_code;
  return -1;
}

// Kanji's entry also holds 0, so a result of 0 means there is no keysym to read, not that the code
// is absent from the table.
unsigned long KeysymForKey(int scan_code) {
  for (const auto& k : kKeys)
    if (k.scan_code == scan_code) return k.keysym;
  return 0;
}

}  // namespace kirinuma::platform
