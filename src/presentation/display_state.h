#pragma once
// The drawing code's own counters: the display window's scrolls and effect
// frames, the BIG display's scene frames, the corner lamps' phase and colour
// cycle, and the frame-rate count. The counters that the rules start or reset
// (bubbles, fish school, cut-in slide, bonus slide, round scenes) live in the
// machine's DisplayCounters. All at their start values at program start.

#include <cstdint>

namespace kirinuma::presentation {

struct DisplayState {
  // Display window in normal play.
  int BackLayerScroll = 0;   // source x of "bg-s2-480" and "bg-u-440", 0..479
  int FrontLayerScroll = 0;  // source x of "bg-s-480", 0..479
  int StripFrame = 0;        // 0..5: strip picture StripFrame + 1 of every reel
  int SwimmerDepth = 0;      // y below the window's top edge; 0 no swimmer
  int SwimmerTravel = 1;     // pixels moved left from x 561
  int RockHeight = 0;        // visible height above the window's bottom edge
  int RockJitter = 0;        // 0 or 4
  int RockX = 0;             // set before its first use
  int CutInFrame = 0;        // 0..3
  int RevivalFrame = 0;      // 0..7
  int WhirlpoolFrame = 0;    // 0..7
  int LuckyAFrame = 0;       // 0..4
  int LuckyFrame = 0;        // 0..6
  int LogoFrame = 0;         // 0..7

  // BIG display.
  int SceneFrame = 0;   // 0..5, cell of the "en-e1".."en-e5" sheets
  int EndingFrame = 0;  // 0..3

  // Corner lamps.
  int LampPhase = 0;        // 0: upper left + lower right; 1: lower left + upper right
  int LampColourCycle = 0;  // 0..2

  // Frame-rate line.
  std::int64_t FrameCountStart = 0;
  std::int64_t FrameCount = 0;
  std::int64_t FrameRateShown = 0;
};

}  // namespace kirinuma::presentation
