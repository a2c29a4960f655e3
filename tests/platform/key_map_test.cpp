/*
 * Checks the key lookups against a separately written list of expected codes, so a wrong entry in
 * the table cannot confirm itself. Each listed key goes from scan code to SDL scancode and back,
 * and on to its X11 keysym. Later tests cover Kanji, unmapped codes and the table's exact size.
 */
#include "platform/key_map.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/platform.h"

namespace kirinuma::platform {
namespace {

struct KeyCase {
  const char* name;
  int scan_code;
  SDL_Scancode sdl;
  unsigned long keysym;
};

// The game's keys by the codes it names them with.
constexpr KeyCase kGameKeys[] = {
    {"Up", 0xC8, SDL_SCANCODE_UP, XK_Up},
    {"Space", 0x39, SDL_SCANCODE_SPACE, XK_space},
    {"Left", 0xCB, SDL_SCANCODE_LEFT, XK_Left},
    {"Down", 0xD0, SDL_SCANCODE_DOWN, XK_Down},
    {"Right", 0xCD, SDL_SCANCODE_RIGHT, XK_Right},
    {"F1", 0x3B, SDL_SCANCODE_F1, XK_F1},
    {"F2", 0x3C, SDL_SCANCODE_F2, XK_F2},
    {"F3", 0x3D, SDL_SCANCODE_F3, XK_F3},
    {"F4", 0x3E, SDL_SCANCODE_F4, XK_F4},
    {"F5", 0x3F, SDL_SCANCODE_F5, XK_F5},
    {"F6", 0x40, SDL_SCANCODE_F6, XK_F6},
    {"F7", 0x41, SDL_SCANCODE_F7, XK_F7},
    {"F8", 0x42, SDL_SCANCODE_F8, XK_F8},
    {"left Ctrl", 0x1D, SDL_SCANCODE_LCTRL, XK_Control_L},
    {"right Ctrl", 0x9D, SDL_SCANCODE_RCTRL, XK_Control_R},
};

TEST(KeyMap, EveryGameKeyMapsBothWays) {
  for (const auto& k : kGameKeys) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(SdlScancodeForKey(k.scan_code), k.sdl);
    EXPECT_EQ(KeyForSdlScancode(k.sdl), k.scan_code);
    EXPECT_EQ(KeysymForKey(k.scan_code), k.keysym);
  }
}

TEST(KeyMap, NamedConstantsAgreeWithTheTable) {
  EXPECT_EQ(SdlScancodeForKey(key::kF1), SDL_SCANCODE_F1);
  EXPECT_EQ(SdlScancodeForKey(key::kF8), SDL_SCANCODE_F8);
  EXPECT_EQ(SdlScancodeForKey(key::kCtrlRight), SDL_SCANCODE_RCTRL);
}

TEST(KeyMap, KanjiIsKnownButNeverReadInTheBackground) {
  EXPECT_EQ(SdlScancodeForKey(key::kKanji), SDL_SCANCODE_LANG5);
  EXPECT_EQ(KeyForSdlScancode(SDL_SCANCODE_LANG5), key::kKanji);
  // 0 is also the answer for an unknown code, so only the SDL lookup tells Kanji from an unmapped
  // key.
  EXPECT_EQ(KeysymForKey(key::kKanji), 0u);
}

TEST(KeyMap, UnknownKeysMapToNothing) {
  // 0x43 sits just past F8 (0x42), and 0x1C just below left Ctrl (0x1D). 0x1C8 cut to a byte would
  // be 0xC8, Up, so the lookup must reject it by its full value.
  for (int code : {0x00, 0x01, 0x1C, 0x43, 0x9C, 0xFF, -1, 0x1C8}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(SdlScancodeForKey(code), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(KeysymForKey(code), 0u);
  }
  EXPECT_EQ(KeyForSdlScancode(SDL_SCANCODE_UNKNOWN), -1);
  EXPECT_EQ(KeyForSdlScancode(SDL_SCANCODE_A), -1);
  EXPECT_EQ(KeyForSdlScancode(SDL_SCANCODE_F9), -1);
}

TEST(KeyMap, TableHasNoDuplicates) {
  std::set<int> codes;
  std::set<int> sdl;
  for (const auto& k : KeyTable()) {
    EXPECT_TRUE(codes.insert(k.scan_code).second) << k.scan_code;
    EXPECT_TRUE(sdl.insert(k.sdl).second) << k.sdl;
  }
  // 15 listed keys plus Kanji make 16, so a key added to the table needs a row in kGameKeys too.
  EXPECT_EQ(KeyTable().size(), std::size(kGameKeys) + 1);  // plus Kanji
}

}  // namespace
}  // namespace kirinuma::platform
