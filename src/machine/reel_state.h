#pragma once
// The reels in motion.

namespace kirinuma::machine {

inline constexpr int kSymbolPitch = 120;
inline constexpr int kStopCount[3] = {18, 20, 18};
inline constexpr int kStripLength[3] = {2160, 2400, 2160};

struct ReelRunState {
  int ReelOffset[3] = {0, 0, 0};  // px, 0 .. StripLength - 1
  int ReelsSpinning = 0;
  int ReelsAtRest = 0;  // 1: reel 1, 2: reels 1 and 3, 3: all
  int StopPresses = 0;
  int PhaseSteps = 0;
  int SpinUp = 0;
  int ReelDrop = 0;  // drawing offset of the bands during the bonus-won slide
};

}  // namespace kirinuma::machine
