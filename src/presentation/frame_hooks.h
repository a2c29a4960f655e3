#pragma once
// Where the drawing of a frame and the display's step and timer actions plug
// into the main loop. The loop calls each at its place in the pass or step;
// the drawing code defines them, one file per concern:
//   cabinet_displays.cpp   lamps, digits, prompts, bet lamps, lever, buttons
//   normal_display.cpp     the display window in normal play and its effects
//   big_display.cpp        the display window during the BIG and its ending
//   texts_and_panels.cpp   data panel, status line, banner, help and overlay
// It also holds what those files share: the keyed cell of a sheet, the
// display window and its clip, and the counters' cycle.

#include "machine/machine_io.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "presentation/game.h"

namespace kirinuma::presentation {

// --- Drawing, once per pass, in this order after the steps ---------------
// The display window: by BigState, exactly one of the three.
void DrawNormalDisplay(Game& game, platform::Platform& platform);
void DrawBigDisplay(Game& game, platform::Platform& platform);
void DrawBigEnding(Game& game, platform::Platform& platform);
// Lamps, digits, prompts, bet lamps, lever and stop buttons.
void DrawCabinetParts(Game& game, platform::Platform& platform);
// Data panel, status line, autoplay banner, panel values, help line.
void DrawPanelAndTexts(Game& game, platform::Platform& platform);
// The frame-rate and video-memory lines.
void DrawFrameOverlay(Game& game, platform::Platform& platform);

// --- Shared by the drawings -----------------------------------------------
// A horizontal sheet of equal cells, the first at the left.
struct Sheet {
  PictureRef picture;
  int width, height;  // of one cell
};

// Cell `cell` of a sheet, keyed, its top-left corner at (x, y).
inline void DrawCell(platform::Platform& platform, const AssetSlots& assets, const Sheet& sheet,
                     int cell, int x, int y) {
  platform.BlitImagePart(x, y, cell * sheet.width, 0, sheet.width, sheet.height,
                         sheet.picture.Handle(assets), 1);
}

// --- Shared by the drawings of the display window ---------------------------
// The display window, right and bottom exclusive.
inline constexpr int kWindowLeft = 81, kWindowTop = 116, kWindowRight = 561, kWindowBottom = 371;
inline constexpr int kWindowWidth = kWindowRight - kWindowLeft;
inline constexpr int kWindowHeight = kWindowBottom - kWindowTop;

// Clips the draws to the display window while it lives, then the whole
// screen again.
class WindowClip {
 public:
  explicit WindowClip(platform::Platform& platform) : platform_(platform) {
    platform_.SetClipRect(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
  }
  ~WindowClip() { platform_.SetClipRect(0, 0, platform::kScreenWidth, platform::kScreenHeight); }
  WindowClip(const WindowClip&) = delete;
  WindowClip& operator=(const WindowClip&) = delete;

 private:
  platform::Platform& platform_;
};

// The sheets shown in the window both in normal play and during the BIG.
inline const Sheet kLuckyA{PictureRef("en-lucky-a"), kWindowWidth, kWindowHeight};
inline const Sheet kLogo{PictureRef("en-nvo"), 318, 185};

// The four scrolling layers that begin the display window; tinted green
// (only these four draws) when asked.
void DrawDisplayBackground(Game& game, platform::Platform& platform, bool tinted);
// The roulette's three digits in the form of the current BigState; ends with
// the payout display while the reels are idle.
void DrawRoulette(Game& game, platform::Platform& platform);
void DrawPayoutDisplay(Game& game, platform::Platform& platform);

// --- One step --------------------------------------------------------------
// One count round a cycle of `length`, for the step timers and the pictures'
// frame counters: the counter goes back to 0 on reaching `length`, and only
// then is the result true.
inline bool StepCycle(int& counter, int length) {
  counter += 1;
  if (counter < length) return false;
  counter = 0;
  return true;
}

// The display effects, with the BIG's round scene at its place among them.
void StepDisplayEffects(Game& game, machine::MachineIo& io);
void StepRoundScene(Game& game);
// The corner lamps' pair flips.
void FlipLampPhase(Game& game);

// --- Step-timer actions of the display, each at its place in its timer ------
void StepTimer3LuckyFrames(Game& game);  // LuckyAFrame, LuckyFrame
void StepTimer3RevivalFrame(Game& game);
void StepTimer3BonusSlide(Game& game);   // BonusSlide and ReelDrop, while BonusWonStage is 2
void StepTimer3StopButtons(Game& game);  // the stop buttons' press animation
void StepTimer5Display(Game& game);      // StripFrame, WhirlpoolFrame, FrontLayerScroll
void StepTimer5BigDisplay(Game& game);   // EndingFrame, SceneFrame, ScenePan
void StepTimer10Display(Game& game);     // BackLayerScroll, CutInFrame, LogoFrame
void StepTimer20Display(Game& game);     // LampColourCycle

}  // namespace kirinuma::presentation
