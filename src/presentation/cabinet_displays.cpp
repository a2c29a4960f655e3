// Lamps, seven-segment digits, prompts, bet lamps, lever and stop buttons
// over the cabinet picture, and the step actions that move the lamps and the
// buttons. Nothing here changes a rule, with one exception: the reach lamps
// clear ReachHot once all three reels rest, which hands the lamps back to
// their 10-step flip.
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {

namespace {

const Sheet kDigits{PictureRef("nuvo-digital"), 17, 25};
const PictureRef kStart("start");
const PictureRef kInsert("insert");
const PictureRef kBetLamp[3] = {PictureRef("bet1"), PictureRef("bet2"), PictureRef("bet3")};
const Sheet kLever{PictureRef("lever"), 39, 49};
const Sheet kButton{PictureRef("button"), 39, 41};

struct Spot {
  int x, y;
};

// The corner lamps, in LampPosition order.
constexpr Spot kLampSpot[4] = {{0, 0}, {0, 73}, {571, 0}, {608, 73}};
// LampPhase 0 lights upper left and lower right, 1 lower left and upper right.
constexpr LampPosition kLampPair[2][2] = {
    {LampPosition::kUpperLeft, LampPosition::kLowerRight},
    {LampPosition::kLowerLeft, LampPosition::kUpperRight},
};

constexpr int kDigitY = 375;
constexpr int kBlankCell = 10;
constexpr int kRouletteX[3] = {290, 309, 328};  // Left, Down, Right
constexpr int kPayoutTensX = 428;
constexpr int kPayoutUnitsX = 447;
constexpr int kCounterX[3] = {170, 189, 208};  // hundreds, tens, units

constexpr Spot kStartSpot = {65, 379};
constexpr Spot kInsertSpot = {567, 310};
constexpr Spot kBetSpot[3] = {{19, 223}, {19, 265}, {19, 307}};
constexpr Spot kLeverSpot = {54, 435};
constexpr int kLeverRestFrame = 5;  // the animation's end, shown as cell 0
constexpr Spot kButtonSpot[3] = {{209, 434}, {298, 434}, {387, 434}};

// The roulette's digit once a paying game's reels rest: RandomUpTo(10)
// against the inclusive tops, first row that holds the draw. A 3-medal game
// settles on an even digit; its first row keeps the digit 0, unsettled, so
// the next frame draws again.
struct DigitRow {
  int top;
  int digit;
};
constexpr DigitRow kThreeMedalDigit[] = {{2, 0}, {4, 2}, {6, 4}, {8, 6}, {10, 8}};
constexpr DigitRow kOddDigit[] = {{2, 1}, {4, 3}, {6, 5}, {8, 7}, {10, 9}};
constexpr int kDigitDraw = 10;
constexpr int kSpinningDraw = 9;

// One cell of the digits at (x, kDigitY); kBlankCell shows none.
void DrawSevenSegment(Game& game, platform::Platform& platform, int x, int cell) {
  DrawCell(platform, game.assets, kDigits, cell, x, kDigitY);
}

template <int N>
int DrawDigit(platform::Platform& platform, const DigitRow (&rows)[N]) {
  const int r = platform.RandomUpTo(kDigitDraw);
  for (const DigitRow& row : rows)
    if (r <= row.top) return row.digit;
  return rows[N - 1].digit;
}

void DrawLamp(Game& game, platform::Platform& platform, LampPosition position, int colour) {
  const Spot at = kLampSpot[static_cast<int>(position)];
  platform.BlitImage(at.x, at.y, LampHandle(game.assets, position, colour), 0);
}

void DrawLampPair(Game& game, platform::Platform& platform, int colour) {
  for (LampPosition position : kLampPair[game.display.LampPhase])
    DrawLamp(game, platform, position, colour);
}

void DrawAllLamps(Game& game, platform::Platform& platform, int colour) {
  for (LampPosition position : {LampPosition::kUpperLeft, LampPosition::kLowerLeft,
                                LampPosition::kUpperRight, LampPosition::kLowerRight})
    DrawLamp(game, platform, position, colour);
}

int CycleColour(const Game& game) {
  return 2 + game.display.LampColourCycle;
}

void DrawHintLamps(Game& game, platform::Platform& platform) {
  const int hint = game.machine.state.LampHint;
  if (hint >= 1 && hint <= 3) DrawLampPair(game, platform, hint + 1);
}

void DrawReachLamps(Game& game, platform::Platform& platform) {
  machine::Machine& m = game.machine;
  if (m.state.ReachPattern == 0) return;
  if (m.reels.ReelsAtRest == 3) {
    // The reach is decided: its lamps go out and the hot flip ends here.
    m.reach.ReachHot = 0;
    return;
  }
  if (m.reels.ReelsAtRest != 2) return;
  int colour = 0;
  if (m.reach.WhirlpoolActive)
    colour = 2;
  else if (m.reach.CutInActive)
    colour = 3;
  else if (m.reach.RockActive)
    colour = 4;
  if (colour == 0) {
    DrawLampPair(game, platform, CycleColour(game));
  } else if (m.reach.ReachHot == 1) {
    if (game.display.LampPhase == 0) DrawAllLamps(game, platform, colour);
  } else {
    DrawLampPair(game, platform, colour);
  }
}

void DrawBigLamps(Game& game, platform::Platform& platform) {
  const machine::MachineState& s = game.machine.state;
  if (s.LampHint == 0 && s.BigState == 1) DrawLampPair(game, platform, CycleColour(game));
}

void DrawNetMedalCounter(Game& game, platform::Platform& platform) {
  const int count = game.machine.state.NetMedalCount;
  const int hundreds = count / 100 % 10, tens = count / 10 % 10, units = count % 10;
  if (hundreds != 0) DrawSevenSegment(game, platform, kCounterX[0], hundreds);
  if (tens != 0 || hundreds != 0) DrawSevenSegment(game, platform, kCounterX[1], tens);
  DrawSevenSegment(game, platform, kCounterX[2], units);
}

void DrawPrompts(Game& game, platform::Platform& platform) {
  const machine::Machine& m = game.machine;
  if (m.reels.ReelsSpinning != 0 || game.display.LampColourCycle != 1 ||
      m.state.BonusWonStage != 0 || m.state.BigState == 2)
    return;
  platform.BlitImage(kStartSpot.x, kStartSpot.y, kStart.Handle(game.assets), 0);
  platform.BlitImage(kInsertSpot.x, kInsertSpot.y, kInsert.Handle(game.assets), 0);
}

void DrawBetLamps(Game& game, platform::Platform& platform) {
  for (int i = 0; i < 3; ++i) {
    if (game.machine.state.BetCount >= i + 1)
      platform.BlitImage(kBetSpot[i].x, kBetSpot[i].y, kBetLamp[i].Handle(game.assets), 0);
  }
}

void DrawLever(Game& game, platform::Platform& platform) {
  const int frame = game.machine.lever.LeverFrame;
  const int cell = frame == kLeverRestFrame ? 0 : frame;
  DrawCell(platform, game.assets, kLever, cell, kLeverSpot.x, kLeverSpot.y);
}

void DrawStopButtons(Game& game, platform::Platform& platform) {
  const machine::LeverState& lever = game.machine.lever;
  for (int i = 0; i < 3; ++i) {
    int cell = lever.StopButtonLamp[i];
    // Lit but locked: dark, so a button looks lit only when it takes a press.
    if (cell == 1 && lever.StopLock == 1) cell = 0;
    DrawCell(platform, game.assets, kButton, cell, kButtonSpot[i].x, kButtonSpot[i].y);
  }
}

void DrawRouletteCells(Game& game, platform::Platform& platform, int cell) {
  for (int x : kRouletteX) DrawSevenSegment(game, platform, x, cell);
}

void DrawNormalRoulette(Game& game, platform::Platform& platform) {
  machine::Machine& m = game.machine;
  int& digit = m.display.RouletteDigit;
  if (m.reels.ReelsSpinning == 1) {
    for (int x : kRouletteX)
      DrawSevenSegment(game, platform, x, platform.RandomUpTo(kSpinningDraw));
    return;
  }
  if (m.state.GamePayout == 0) {
    DrawRouletteCells(game, platform, kBlankCell);
  } else {
    if (digit == 0)
      digit = m.state.GamePayout == 3 ? DrawDigit(platform, kThreeMedalDigit)
                                      : DrawDigit(platform, kOddDigit);
    DrawRouletteCells(game, platform, digit);
  }
  DrawPayoutDisplay(game, platform);
}

void DrawBigRoulette(Game& game, platform::Platform& platform) {
  machine::Machine& m = game.machine;
  int& digit = m.display.RouletteDigit;
  if (m.reels.ReelsSpinning == 0) {
    // Also 0: before the first BIG game it is the hit game's digit.
    DrawRouletteCells(game, platform, digit);
    DrawPayoutDisplay(game, platform);
    return;
  }
  if (digit == 0) digit = DrawDigit(platform, kOddDigit);
  // A position settles once its own key has been used, whichever reel the
  // press stopped.
  for (int i = 0; i < 3; ++i) {
    const int cell = m.lever.StopKeyReady[i] == 1 ? platform.RandomUpTo(kSpinningDraw) : digit;
    DrawSevenSegment(game, platform, kRouletteX[i], cell);
  }
}

}  // namespace

void DrawCabinetParts(Game& game, platform::Platform& platform) {
  DrawHintLamps(game, platform);
  DrawReachLamps(game, platform);
  DrawBigLamps(game, platform);
  DrawNetMedalCounter(game, platform);
  DrawPrompts(game, platform);
  DrawBetLamps(game, platform);
  DrawLever(game, platform);
  DrawStopButtons(game, platform);
}

void DrawRoulette(Game& game, platform::Platform& platform) {
  switch (game.machine.state.BigState) {
    case 0:
      DrawNormalRoulette(game, platform);
      break;
    case 1:
      DrawBigRoulette(game, platform);
      break;
    default:  // the BIG's ending shows no digits
      break;
  }
}

void DrawPayoutDisplay(Game& game, platform::Platform& platform) {
  const machine::MachineState& s = game.machine.state;
  if (game.machine.reels.ReelsSpinning != 0) return;
  const int value = s.PaidCount == -1 ? s.GamePayout : s.PaidCount;
  // No game pays more than 15, so the tens cell is a 1 or nothing.
  if (value >= 10) DrawSevenSegment(game, platform, kPayoutTensX, 1);
  DrawSevenSegment(game, platform, kPayoutUnitsX, value % 10);
}

void FlipLampPhase(Game& game) {
  game.display.LampPhase ^= 1;
}

void StepTimer20Display(Game& game) {
  StepCycle(game.display.LampColourCycle, 3);  // 0, 1, 2
}

// A pressed button runs through its pressed cells and goes dark, so it is lit
// again only when the next game's buttons light. The keys read the lamps too:
// a dark button takes no press.
void StepTimer3StopButtons(Game& game) {
  machine::LeverState& lever = game.machine.lever;
  for (int i = 0; i < 3; ++i) {
    if (lever.StopKeyReady[i] == 0 && lever.StopButtonLamp[i] >= 1) {
      lever.StopButtonLamp[i] += 1;
      if (lever.StopButtonLamp[i] == 4) lever.StopButtonLamp[i] = 0;
    }
  }
}

}  // namespace kirinuma::presentation
