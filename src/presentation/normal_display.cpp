// The display window in normal play: background, swimmers, effects, reels
// and bubbles, and the effects' moves by step and by timer.
#include <algorithm>

#include "machine/reel_strips.h"
#include "platform/screen.h"
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {

namespace {

const PictureRef kBackground("bg");
const PictureRef kBackLayerLow("bg-s2-480");
const PictureRef kBackLayerHigh("bg-u-440");
const PictureRef kFrontLayer("bg-s-480");
const PictureRef kSwimmer("en-skn");
const Sheet kRevival{PictureRef("en-kairyu"), kWindowWidth, kWindowHeight};
const Sheet kWhirlpool{PictureRef("en-uzu"), kWindowWidth, kWindowHeight};
const PictureRef kRock("en-reach-nuvokami-iwa");
const PictureRef kCutInLost("en-reach-nuvota-hazure");
const PictureRef kCutInWon("en-reach-nuvota-atari");
const PictureRef kCutInWonKami("en-reach-nuvokami-atari");
const PictureRef kSecondSchool("en-gyogun2");
const PictureRef kSchool("en-gyogun");
const PictureRef kColumn("en-ebig");
const PictureRef kBubbles1("en-awa1");
const PictureRef kBubbles2("en-awa2");

// The cut-in's sheets, and the tops of its still pictures, as wide as a cell.
constexpr int kCutInWidth = 342, kCutInHeight = 646, kCutInStillHeight = 337;
const Sheet kCutIn{PictureRef("en-reach-nuvota"), kCutInWidth, kCutInHeight};
const Sheet kCutInKami{PictureRef("en-reach-nuvokami"), kCutInWidth, kCutInHeight};
const Sheet kCutInRising{PictureRef("en-reach-nuvota-up"), kCutInWidth, kCutInHeight};
const Sheet kCutInRisingKami{PictureRef("en-reach-nuvokami-up"), kCutInWidth, kCutInHeight};
const Sheet kLucky{PictureRef("en-lucky"), 435, 110};
constexpr int kRockWidth = 270;
constexpr int kReelBandHeight = 85;
// A band shows the middle of its 600-pixel run: half a cell at each edge.
constexpr int kReelBandShift = 60;

constexpr int kRockRest = 242, kRockRestHigh = 500;  // the latter for pattern 38
constexpr int kRockX[3] = {66, 176, 316};            // by ReachLine 1..3
constexpr int kRockJitter = 4;
// While the cut-in is active its slide stops at 700, which puts the picture at y = 700 - 600 =
// 100, the height of the won still picture, so the change of picture makes no jump. At 1500 the
// slide is parked: a lost picture then stands at y = 900 and the rising sheet at -2344.
constexpr int kCutInStands = 700, kCutInDone = 1500;
constexpr int kWonPictureLast = 750;  // then the rising sheet
constexpr int kColumnsLast = 1500;
constexpr int kBubblesEnd = 1000, kSchoolEnd = 1500;
constexpr int kSwimmerEnd = 600, kSwimmerDeepest = 200;
// BonusSlide gains 4 on every third step, so from 0 it reaches 200 after 50 ticks, three seconds,
// and stops at 220 five ticks later.
constexpr int kBonusSlideTop = 220, kLuckyFrom = 200;
// The second fish school and the winning symbol enter from just right of the window.
constexpr int kSecondSchoolX = 591;

bool IsCutInKami(const machine::MachineState& s) {
  return s.ReachPattern == 39;
}

// "atari-N" for the number reel 2 shows on the reach line; no picture when
// the line shows none.
int WinningNumber(const machine::Machine& m) {
  const int line = m.state.ReachLine;
  if (line < 1 || line > 3) return 0;
  const int stop = m.reels.ReelOffset[1] / machine::kSymbolPitch;
  const char cell = machine::CellAt(1, stop, line - 1);
  // Only the digits 1 to 9 count: '7' gives 7, any other cell gives 0.
  return cell >= '1' && cell <= '9' ? cell - '0' : 0;
}

// Drawing picks the swimmer's depth and StepDisplayEffects moves it. SwimmerDepth 0 means no
// swimmer, and the step sets it back to 0 when a crossing ends, which makes the next frame draw a
// new depth.
void DrawSwimmer(Game& game, platform::Platform& platform) {
  DisplayState& d = game.display;
  if (d.SwimmerDepth == 0) {
    // The next swimmer's depth; 0 leaves the window empty for one more frame.
    d.SwimmerDepth = platform.RandomUpTo(kSwimmerDeepest);
    return;
  }
  WindowClip clip(platform);
  // Travel counts leftwards from the window's right edge, so a new swimmer starts just outside the
  // window.
  platform.BlitImage(kWindowRight - d.SwimmerTravel, kWindowTop + d.SwimmerDepth,
                     kSwimmer.Handle(game.assets), 0);
}

void DrawRock(Game& game, platform::Platform& platform) {
  DisplayState& d = game.display;
  if (d.RockHeight == 0) return;
  // It shakes at the frame rate while it moves and stands still at rest.
  if (d.RockHeight != kRockRest) d.RockJitter = d.RockJitter == 0 ? kRockJitter : 0;
  const int line = game.machine.state.ReachLine;
  if (line >= 1 && line <= 3) d.RockX = kRockX[line - 1] + d.RockJitter;
  WindowClip clip(platform);
  // Only the top RockHeight pixels of the picture are drawn, ending at the window's bottom edge,
  // so the rock seems to grow out of the floor.
  platform.BlitImagePart(d.RockX, kWindowBottom - d.RockHeight, 0, 0, kRockWidth, d.RockHeight,
                         kRock.Handle(game.assets), 1);
}

// Chooses the cut-in's picture from three states: active, lost (BonusWonStage 0) and won.
// CutInSlide places it in the active, lost and rising phases, and StepDisplayEffects moves that
// slide on every step, whether or not anything shows.
void DrawCutIn(Game& game, platform::Platform& platform) {
  const AssetSlots& a = game.assets;
  const machine::MachineState& s = game.machine.state;
  const int slide = game.machine.display.CutInSlide;
  const int frame = game.display.CutInFrame;
  const bool kami = IsCutInKami(s);
  if (game.machine.reach.CutInActive == 1) {
    WindowClip clip(platform);
    // A small slide puts the sheet above the window: 4 gives y = -596, and its 646 rows end at y =
    // 50. It then comes down four pixels a step.
    DrawCell(platform, a, kami ? kCutInKami : kCutIn, frame, 150, slide - 600);
    return;
  }
  if (s.BonusWonStage == 0) {
    if (slide == 0) return;
    WindowClip clip(platform);
    // The lost picture uses the same formula as the active sheet, so it carries on downwards from
    // where the cut-in stood.
    platform.BlitImagePart(150, slide - 600, 0, 0, kCutInWidth, kCutInStillHeight,
                           kCutInLost.Handle(a), 1);
  } else if (slide >= 1 && slide <= kWonPictureLast) {
    WindowClip clip(platform);
    platform.BlitImagePart(150, 100, 0, 0, kCutInWidth, kCutInStillHeight,
                           (kami ? kCutInWonKami : kCutInWon).Handle(a), 1);
  } else if (slide > kWonPictureLast) {
    WindowClip clip(platform);
    // The slide moves by 4, so from 700 the first value past 750 is 752, at y = 2156 - 2256 =
    // -100. Each further step lifts the sheet by 12 pixels.
    DrawCell(platform, a, kami ? kCutInRisingKami : kCutInRising, frame, 150, 2156 - 3 * slide);
  }
}

// The number is drawn over a fish school at the same x, so the school seems to carry it in from
// the right. SecondSchoolTravel is shared with DrawFishSchool and moves them both.
void DrawWinningSymbol(Game& game, platform::Platform& platform) {
  const int x = kSecondSchoolX - game.machine.display.SecondSchoolTravel;
  WindowClip clip(platform);
  platform.BlitImage(x, kWindowTop, kSecondSchool.Handle(game.assets), 0);
  platform.BlitImage(x, kWindowTop, WinningNumberHandle(game.assets, WinningNumber(game.machine)),
                     0);
}

void DrawFishSchool(Game& game, platform::Platform& platform) {
  const AssetSlots& a = game.assets;
  const machine::DisplayCounters& c = game.machine.display;
  {
    // The inner block ends the window clip before the columns are drawn; without it they would be
    // cut at the window's edge.
    WindowClip clip(platform);
    platform.BlitImage(kWindowRight - c.SchoolTravel, kWindowTop, kSchool.Handle(a), 0);
    platform.BlitImage(kWindowRight - c.SecondSchoolTravel, 180, kSecondSchool.Handle(a), 0);
    platform.BlitImage(kSecondSchoolX - c.SecondSchoolTravel, 190, kSecondSchool.Handle(a), 0);
  }
  // The columns are done before the school is. From 0, ColumnTravel passes 1500 on step 126 at 12
  // a step, while SecondSchoolTravel, at 10 a step, passes it on step 151 and ends the whole
  // effect.
  if (c.ColumnTravel > kColumnsLast) return;
  // The columns cross the whole screen, over the cabinet: no clip.
  static constexpr int kColumnAt[9][2] = {{0, 0},   {0, 100},  {0, 200},  {0, 300}, {0, 400},
                                          {0, 500}, {50, 200}, {80, 300}, {50, 400}};
  const int column_x = platform::kScreenWidth - c.ColumnTravel;
  for (const auto& at : kColumnAt)
    platform.BlitImage(column_x + at[0], at[1], kColumn.Handle(a), 0);
}

// Rows from the logo to the reels share one window clip, so a falling band
// passes over the logo and the lucky picture.
void DrawLogoLuckyAndReels(Game& game, platform::Platform& platform) {
  const AssetSlots& a = game.assets;
  const machine::Machine& m = game.machine;
  const DisplayState& d = game.display;
  WindowClip clip(platform);
  if (m.state.BonusWonStage == 2) {
    // The logo comes down with the slide, from y = -99 at 0 to 121 at the slide's top of 220.
    DrawCell(platform, a, kLogo, d.LogoFrame, 150, m.display.BonusSlide - 99);
  }
  if (m.display.BonusSlide >= kLuckyFrom) {
    DrawCell(platform, a, kLucky, d.LuckyFrame, 105, 235);
  }
  static constexpr int kBandY[3] = {120, 205, 290};
  for (int reel = 0; reel < 3; ++reel) {
    // The bands are 85 pixels apart and 85 high, so they meet without a gap. ReelDrop moves all
    // three down together, and ReelOffset scrolls each by moving the source's left edge. Strip
    // handles count reels and frames from 1.
    platform.BlitImagePart(kWindowLeft, kBandY[reel] + m.reels.ReelDrop,
                           m.reels.ReelOffset[reel] + kReelBandShift, 0, kWindowWidth,
                           kReelBandHeight, ReelStripHandle(a, reel + 1, d.StripFrame + 1), 1);
  }
}

void DrawBubbles(Game& game, platform::Platform& platform) {
  const AssetSlots& a = game.assets;
  const machine::DisplayCounters& c = game.machine.display;
  WindowClip clip(platform);
  platform.BlitImage(80, 371 - c.BubbleRise1, kBubbles1.Handle(a), 0);
  platform.BlitImage(300, 351 - c.BubbleRise1, kBubbles1.Handle(a), 0);
  platform.BlitImage(80, 371 - c.BubbleRise2, kBubbles2.Handle(a), 0);
  platform.BlitImage(90, 301 - c.BubbleRise2, kBubbles2.Handle(a), 0);
}

}  // namespace

// The tint is set back to full levels before returning, so it colours only these four pictures and
// nothing drawn after them. The two back layers share one scroll value and so move as one.
void DrawDisplayBackground(Game& game, platform::Platform& platform, bool tinted) {
  const AssetSlots& a = game.assets;
  const DisplayState& d = game.display;
  if (tinted) platform.SetTintLevels(120, 255, 120);
  platform.BlitImage(81, 116, kBackground.Handle(a), 0);
  platform.BlitImagePart(81, 313, d.BackLayerScroll, 0, 480, 255, kBackLayerLow.Handle(a), 1);
  platform.BlitImagePart(81, 116, d.BackLayerScroll, 0, 480, 255, kBackLayerHigh.Handle(a), 1);
  platform.BlitImagePart(81, 313, d.FrontLayerScroll, 0, 480, 255, kFrontLayer.Handle(a), 1);
  if (tinted) platform.SetTintLevels(255, 255, 255);
}

// Draws from back to front, so the order decides what covers what: the reels lie over the rock,
// the cut-in and the fish school, and only the bubbles pass in front of them.
void DrawNormalDisplay(Game& game, platform::Platform& platform) {
  const AssetSlots& a = game.assets;
  const machine::Machine& m = game.machine;
  const DisplayState& d = game.display;

  // The green cast of modes 2 to 4 follows the mode the game started in.
  DrawDisplayBackground(game, platform, m.state.StartMode != 1);
  DrawRoulette(game, platform);
  DrawSwimmer(game, platform);
  // The revival picture shows only for RevivalStep 50 to 99, both included; outside that range the
  // revival can be active with nothing drawn here.
  if (m.reach.RevivalActive == 1 && m.reach.RevivalStep >= 50 && m.reach.RevivalStep <= 99) {
    DrawCell(platform, a, kRevival, d.RevivalFrame, kWindowLeft, kWindowTop);
  }
  if (m.reach.WhirlpoolActive == 1) {
    DrawCell(platform, a, kWhirlpool, d.WhirlpoolFrame, kWindowLeft, kWindowTop);
  }
  DrawRock(game, platform);
  DrawCutIn(game, platform);
  if (m.state.BonusWonStage == 1 || m.state.BonusWonStage == 2) DrawWinningSymbol(game, platform);
  if (m.display.BonusSlide >= kLuckyFrom) {
    DrawCell(platform, a, kLuckyA, d.LuckyAFrame, kWindowLeft, kWindowTop);
  }
  if (m.display.FishSchoolActive == 1) DrawFishSchool(game, platform);
  DrawLogoLuckyAndReels(game, platform);
  if (m.display.BubblesActive == 1) DrawBubbles(game, platform);
}

// Moves the effects by one simulation step, apart from any drawing, so their speed doesn't depend
// on the frame rate. The counters in the machine's display are shared with the rules, while
// DisplayState holds those of the picture alone.
void StepDisplayEffects(Game& game, machine::MachineIo& io) {
  machine::Machine& m = game.machine;
  machine::DisplayCounters& c = m.display;
  DisplayState& d = game.display;

  if (d.SwimmerDepth != 0) {
    d.SwimmerTravel += io.RandomUpTo(1);
    if (d.SwimmerTravel >= kSwimmerEnd) {
      // Both are cleared together: zero travel puts the next swimmer back at the right edge, and
      // zero depth asks DrawSwimmer for a new one.
      d.SwimmerTravel = 0;
      d.SwimmerDepth = 0;
    }
  }
  if (c.BubblesActive == 1) {
    c.BubbleRise2 += 5;
    c.BubbleRise1 += 10;
    // The slower group decides the end. From 0 it passes 1000 on step 201, when the faster one has
    // risen 2010 pixels.
    if (c.BubbleRise2 > kBubblesEnd) c.BubblesActive = 0;
  }
  if (c.FishSchoolActive == 1) {
    c.SchoolTravel += 12;
    c.ColumnTravel += 12;
    c.SecondSchoolTravel += 10;
    if (c.SecondSchoolTravel > kSchoolEnd) c.FishSchoolActive = 0;
  }
  // The BIG's round scene moves after the swimmer, the bubbles and the fish
  // school, before the winning symbol, the rock and the cut-in.
  StepRoundScene(game);
  // This adds to the move above, so with the fish school still active in stage 2 the second school
  // gains 15 a step.
  if (m.state.BonusWonStage == 2) c.SecondSchoolTravel += 5;
  if (m.reach.RockActive == 1) {
    // The minimum stops the rock exactly at its rest height though 242 is no multiple of 4: from
    // 0, step 60 gives 240 and step 61 gives 242. Sinking takes 8 a step and stops at 0, which
    // DrawRock reads as no rock.
    d.RockHeight =
        std::min(d.RockHeight + 4, m.state.ReachPattern == 38 ? kRockRestHigh : kRockRest);
  } else {
    d.RockHeight = std::max(d.RockHeight - 8, 0);
  }
  c.CutInSlide = std::min(c.CutInSlide + 4, m.reach.CutInActive == 1 ? kCutInStands : kCutInDone);
}

// The frames run on whether or not their pictures show, so an animation can appear at any cell.
void StepTimer3LuckyFrames(Game& game) {
  StepCycle(game.display.LuckyAFrame, 5);
  StepCycle(game.display.LuckyFrame, 7);
}

void StepTimer3RevivalFrame(Game& game) {
  StepCycle(game.display.RevivalFrame, 8);
}

// The loop calls this only while BonusWonStage is 2.
void StepTimer3BonusSlide(Game& game) {
  machine::Machine& m = game.machine;
  // The slide stops at its top, but ReelDrop has no limit here, so the reels go on falling for as
  // long as BonusWonStage is 2.
  m.display.BonusSlide = std::min(m.display.BonusSlide + 4, kBonusSlideTop);
  m.reels.ReelDrop += 4;
}

void StepTimer5Display(Game& game) {
  DisplayState& d = game.display;
  StepCycle(d.StripFrame, 6);
  StepCycle(d.WhirlpoolFrame, 8);
  // The front layer scrolls on the 5-step timer and the back layers on the 10-step one, so the
  // front moves twice as often and looks nearer.
  StepCycle(d.FrontLayerScroll, 480);
}

void StepTimer10Display(Game& game) {
  const machine::MachineState& s = game.machine.state;
  DisplayState& d = game.display;
  StepCycle(d.BackLayerScroll, 480);
  if (game.machine.reach.CutInActive == 1 || s.BonusWonStage != 0) StepCycle(d.CutInFrame, 4);
  // The logo's frame also runs while BigState is 1, when DrawFrame shows the big display in place
  // of this one.
  if (s.BonusWonStage == 2 || s.BigState == 1) StepCycle(d.LogoFrame, 8);
}

}  // namespace kirinuma::presentation
