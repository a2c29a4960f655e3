#pragma once
// A game under autoplay on the scripted platform, recording nothing, as the
// soak runs play it: the same draws of chance each run, its jingles ending
// after two seconds of the scripted clock.

#include "presentation/game.h"
#include "presentation/main_loop.h"
#include "support/test_platform.h"

namespace kirinuma::bench {

inline void SetUpHeadlessAutoplay(testing::TestPlatform& platform, presentation::Game& game) {
  platform.SeedRandom(7);
  platform.once_sound_us = 2'000'000;
  platform.record = false;
  platform.StartLibrary();
  presentation::SetUpGame(game, platform);
  game.controls.AutoPlay = 1;
}

}  // namespace kirinuma::bench
