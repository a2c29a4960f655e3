#pragma once
// The recipes of the game's sounds: file name, whether the game loops it,
// and how to render it (before mastering).

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace kirinuma::assets::snd {

struct SoundRecipe {
  std::string file;  // name below sound/dai/nuvo/, extension as the game asks for it
  bool loop = false;
  std::function<Stereo()> render;
};

std::vector<SoundRecipe> EffectSounds();  // reels, reaches, medals, bubbles
std::vector<SoundRecipe> MusicSounds();   // the fanfare and the three BIG sets

}  // namespace kirinuma::assets::snd
