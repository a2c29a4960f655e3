#pragma once
// The groups of pictures, each drawn by one function that can run on its own
// thread. Every function returns its pictures in a fixed order.

#include <string>
#include <vector>

#include "picture_canvas.h"

namespace kirinuma::assets::art {

using PictureList = std::vector<Picture>;

inline std::string NuvoPath(const char* file) {
  return std::string("img/dai/nuvo/") + file;
}
inline std::string AnyPath(const char* file) {
  return std::string("img/any/") + file;
}

// The cabinet and everything lit over it: "wak", the corner lamps, "bet1".."bet3",
// "start", "insert"; also "datamini" and "load".
PictureList DrawCabinetPictures();
// "lever", "button", "nuvo-digital", "nuvo-digital2".
PictureList DrawControlPictures();
// "rl<reel>-1".."rl<reel>-6".
PictureList DrawReelStrips(int reel);
// "atari-1".."atari-9".
PictureList DrawWinningNumbers();
// "bg", "bg-s-480", "bg-s2-480", "bg-u-440", "bg2".
PictureList DrawBackgrounds();
// "en-uzu", "en-kairyu", "en-reach-nuvokami-iwa".
PictureList DrawReachEffects();
// "en-nvo", "en-lucky", "en-lucky-a", "en-round", "en-round-bg", "en-mata", "en-onem".
PictureList DrawBonusPictures();
// The seven cut-in pictures of the little and the elder spirit.
PictureList DrawCutIns();
// "en-skn", "en-awa1", "en-awa2", "en-gyogun", "en-gyogun2", "en-ebig".
PictureList DrawSwimmers();
// "en-gyo1".."en-gyo6", "en-e1".."en-e5", "en-nuvokami-mini".
PictureList DrawRoundScenes();

// The reels' rings: the number in each even cell, in ring order.
inline constexpr int kReelNumbers[3][10] = {
    {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}};
inline constexpr int kReelCells[3] = {18, 20, 18};
inline constexpr int kStripWidth[3] = {2700, 2940, 2700};

}  // namespace kirinuma::assets::art
