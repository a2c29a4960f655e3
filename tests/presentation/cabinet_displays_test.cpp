// The cabinet's lamps, digits, prompts, bet lamps, lever and stop buttons:
// what a frame draws for a state, and the step actions that move them.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "loop_fixture.h"
#include "machine/medals.h"
#include "presentation/frame_hooks.h"
#include "presentation/main_loop.h"
#include "presentation/platform_io.h"
#include "support/scripted_io.h"
#include "support/test_platform.h"

namespace kirinuma::presentation {
namespace {

namespace key = platform::key;
using Blits = std::vector<std::string>;

// Keeps the argument of every RandomUpTo, so 9 and 10 are told apart.
class AskingPlatform : public testing::TestPlatform {
 public:
  // The value still comes from the base class and only the bound is noted, so a case can script
  // its draws and compare the bounds afterwards.
  int RandomUpTo(int n) override {
    asked.push_back(n);
    return TestPlatform::RandomUpTo(n);
  }
  // It grows over the whole test, so a test that runs several cases has to clear it before each
  // one.
  std::vector<int> asked;
};

// The cell sizes of the sheets drawn here.
const std::map<std::string, std::pair<int, int>> kCellSize = {
    {"nuvo-digital", {17, 25}}, {"lever", {39, 49}}, {"button", {39, 41}}};

// The blits recorded from `from` on, "key@x,y" for a whole picture and
// "key[cell]@x,y" for a sheet's cell. Whole pictures must be opaque, cells
// keyed, from source y 0, at the sheet's cell size.
Blits Describe(const std::vector<testing::PlatformCall>& calls, size_t from = 0) {
  Blits out;
  // Starting at `from` lets a loop test skip what was recorded before the pass it looks at, while
  // Drawn clears the record and starts at 0.
  for (size_t i = from; i < calls.size(); ++i) {
    const testing::PlatformCall& c = calls[i];
    const std::string name = testing::BaseName(c.text);
    char at[64];
    if (c.op == "BlitImage") {
      // For a whole picture args 0 and 1 are the target x and y, and args[3] is the transparency
      // flag, which must be 0 here.
      EXPECT_EQ(c.args[3], 0) << name << " is drawn opaque";
      std::snprintf(at, sizeof at, "@%lld,%lld", c.args[0], c.args[1]);
      out.push_back(name + at);
    } else if (c.op == "BlitImagePart") {
      const auto size = kCellSize.find(name);
      // A sheet without an entry in kCellSize drops out without any check. A test about another
      // sheet has to add its cell size first, or it will see an empty list.
      if (size == kCellSize.end()) continue;  // not drawn here
      EXPECT_EQ(c.args[3], 0) << name;
      EXPECT_EQ(c.args[4], size->second.first) << name;
      EXPECT_EQ(c.args[5], size->second.second) << name;
      EXPECT_EQ(c.args[7], 1) << name << " is drawn keyed";
      // The division below rounds down, so a source x in the middle of a cell would still give a
      // plausible number: 40 / 17 is 2, just as 34 / 17 is. This check tells them apart.
      EXPECT_EQ(c.args[2] % size->second.first, 0) << name << " at a cell's edge";
      // The cell number is the source x divided by the cell width: x 85 on the 17-pixel digit
      // sheet is cell 5, and x 78 on the 39-pixel lever sheet is cell 2.
      std::snprintf(at, sizeof at, "[%lld]@%lld,%lld", c.args[2] / size->second.first, c.args[0],
                    c.args[1]);
      out.push_back(name + at);
    }
  }
  return out;
}

// The tests set fields of `game` directly, draw one part and compare the blits recorded by
// `platform`. No loop runs unless a test calls SimulationStep itself, so nothing else moves the
// state between two frames.
class CabinetTest : public ::testing::Test {
 protected:
  // Unseeded: a draw that no case scripts fails the test.
  void SetUp() override {
    int failed = 0;
    LoadAssets(game.assets, platform, failed);
    // A fatal failure in SetUp keeps gtest from running the test body, so a missing picture is
    // reported once here and not as many wrong blit lists.
    ASSERT_EQ(failed, 0);
  }

  // Clearing the record first makes the result exactly what `draw` drew. Indexes into
  // platform.calls taken before this call no longer hold.
  Blits Drawn(const std::function<void()>& draw) {
    platform.calls.clear();
    draw();
    return Describe(platform.calls);
  }
  // This is not a pure read. Drawing can change the game, as when the frame that decides a reach
  // clears ReachHot, so the number of calls matters in tests that draw repeatedly.
  Blits Cabinet() {
    return Drawn([&] { DrawCabinetParts(game, platform); });
  }
  // DrawRoulette also draws the payout display after the three roulette digits, so expected lists
  // end with the digits at x 428 and 447.
  Blits Roulette() {
    return Drawn([&] { DrawRoulette(game, platform); });
  }

  AskingPlatform platform;
  Game game;
};

// The blits whose picture key starts with `prefix`.
Blits Only(const Blits& blits, const std::string& prefix) {
  // The order of drawing is kept, so comparisons also check it. The prefix may cover a family:
  // "bet" takes bet1 to bet3, and "lamp" takes both the lampu and the lamps pictures.
  Blits out;
  for (const std::string& b : blits)
    if (b.rfind(prefix, 0) == 0) out.push_back(b);
  return out;
}

// --- Corner lamps ------------------------------------------------------------

struct LampFrames {
  // The lamp blits expected while LampPhase is 0 and while it is 1, in drawing order.
  Blits phase0, phase1;
};
// `format` must hold exactly one %d for the colour. Lamp("lampu%d_m", 3, "@571,0") gives
// "lampu3_m@571,0"; the longest key used is eight characters, well within the buffer.
std::string Lamp(const char* format, int colour, const char* at) {
  char key[16];
  std::snprintf(key, sizeof key, format, colour);
  return std::string(key) + at;
}
// The two phases light opposite diagonals: phase 0 the upper left and the right side lamp, phase 1
// the left side and the upper right one.
LampFrames Pair(int c) {
  return {{Lamp("lampu%d", c, "@0,0"), Lamp("lamps%d_m", c, "@608,73")},
          {Lamp("lamps%d", c, "@0,73"), Lamp("lampu%d_m", c, "@571,0")}};
}
// All four lamps are lit in phase 0 and none in phase 1, so every flip of LampPhase turns the
// whole set on or off.
LampFrames Blinking(int c) {
  return {{Lamp("lampu%d", c, "@0,0"), Lamp("lamps%d", c, "@0,73"), Lamp("lampu%d_m", c, "@571,0"),
           Lamp("lamps%d_m", c, "@608,73")},
          {}};
}
const LampFrames kDark = {{}, {}};

// The zero defaults let a case name just the fields it is about. Designated initialisers must
// follow the order of declaration, so a new field needs its place in the cases too.
struct LampCase {
  const char* name;
  int hint = 0, pattern = 0, at_rest = 0, whirlpool = 0, cut_in = 0, rock = 0, hot = 0, big = 0,
      cycle = 0;
  LampFrames lamps;
};

TEST_F(CabinetTest, TheLampsShowTheSituationInItsColourAndPattern) {
  // Hint n gives colour n + 1. With no hint, a reach with two reels at rest takes 2 for the
  // whirlpool, 3 for the cut-in and 4 for the rock, in that priority. A reach without effect, or a
  // BIG, takes LampColourCycle + 2, so cycle 1 gives 3. Hot lamps blink only while an effect is
  // active, which is why the revival case alternates although it is hot.
  const LampCase cases[] = {
      {.name = "normal play, no hint", .lamps = kDark},
      {.name = "hint 1", .hint = 1, .cycle = 2, .lamps = Pair(2)},
      {.name = "hint 2", .hint = 2, .lamps = Pair(3)},
      {.name = "hint 3", .hint = 3, .lamps = Pair(4)},
      {.name = "whirlpool", .pattern = 4, .at_rest = 2, .whirlpool = 1, .lamps = Pair(2)},
      {.name = "cut-in", .pattern = 5, .at_rest = 2, .cut_in = 1, .cycle = 2, .lamps = Pair(3)},
      {.name = "rock", .pattern = 3, .at_rest = 2, .rock = 1, .lamps = Pair(4)},
      {.name = "whirlpool first",
       .pattern = 4,
       .at_rest = 2,
       .whirlpool = 1,
       .cut_in = 1,
       .rock = 1,
       .lamps = Pair(2)},
      {.name = "cut-in before rock",
       .pattern = 5,
       .at_rest = 2,
       .cut_in = 1,
       .rock = 1,
       .lamps = Pair(3)},
      {.name = "reach, no effect", .pattern = 1, .at_rest = 2, .cycle = 1, .lamps = Pair(3)},
      {.name = "hot whirlpool",
       .pattern = 4,
       .at_rest = 2,
       .whirlpool = 1,
       .hot = 1,
       .lamps = Blinking(2)},
      {.name = "hot cut-in",
       .pattern = 5,
       .at_rest = 2,
       .cut_in = 1,
       .hot = 1,
       .lamps = Blinking(3)},
      {.name = "hot rock", .pattern = 3, .at_rest = 2, .rock = 1, .hot = 1, .lamps = Blinking(4)},
      {.name = "revival, still hot",
       .pattern = 3,
       .at_rest = 2,
       .hot = 1,
       .cycle = 2,
       .lamps = Pair(4)},
      {.name = "reach, reel 3 turning", .pattern = 4, .at_rest = 1, .whirlpool = 1, .lamps = kDark},
      {.name = "reach decided", .pattern = 3, .at_rest = 3, .rock = 1, .hot = 1, .lamps = kDark},
      {.name = "BIG", .big = 1, .cycle = 2, .lamps = Pair(4)},
      {.name = "BIG after a paid game", .hint = 1, .big = 1, .cycle = 2, .lamps = Pair(2)},
  };
  for (const LampCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every field a case can name is written each time, zeros included, so nothing carries over
    // from the case before.
    machine::Machine& m = game.machine;
    m.state.LampHint = c.hint;
    m.state.ReachPattern = c.pattern;
    m.state.BigState = c.big;
    m.reels.ReelsAtRest = c.at_rest;
    m.reach.WhirlpoolActive = c.whirlpool;
    m.reach.CutInActive = c.cut_in;
    m.reach.RockActive = c.rock;
    game.display.LampColourCycle = c.cycle;
    for (int phase : {0, 1}) {
      // Set again for each phase because drawing with all three reels at rest clears ReachHot; set
      // once, the second phase of "reach decided" would be drawn with a cold reach.
      m.reach.ReachHot = c.hot;
      game.display.LampPhase = phase;
      EXPECT_EQ(Only(Cabinet(), "lamp"), phase == 0 ? c.lamps.phase0 : c.lamps.phase1)
          << "LampPhase " << phase;
    }
  }
}

// A hot reach flashes all four lamps at the step rate; the frame in which
// the middle reel rests puts them out and hands the lamps back to the
// 10-step flip. Steps and frames as the loop runs them.
TEST_F(CabinetTest, AHotReachFlashesEveryStepUntilItsDecisionFrame) {
  platform.SeedRandom(7);  // whatever the display's effects draw
  PlatformIo io(platform, game.assets);
  machine::Machine& m = game.machine;
  // Two reels at rest and an active rock effect are what make the hot flag flash the lamps, as in
  // the "hot rock" case.
  m.state.ReachPattern = 3;
  m.reels.ReelsAtRest = 2;
  m.reach.RockActive = 1;
  m.reach.ReachHot = 1;
  // Across a 10-step boundary, which must not flip as well.
  for (int step = 1; step <= 12; ++step) {
    SimulationStep(game, io);
    // The phase starts at 0, so odd steps leave it at 1 (dark) and even steps at 0 (four lamps).
    // If the 10-step flip acted too, step 10 would flip twice and end at 1.
    ASSERT_EQ(game.display.LampPhase, step % 2) << "step " << step;
    EXPECT_EQ(Only(Cabinet(), "lamp").size(), step % 2 == 0 ? 4u : 0u) << "step " << step;
  }

  m.reels.ReelsAtRest = 3;
  // It is the drawing, not a step, that ends the hot reach, so this call has to come before the
  // check of ReachHot and before the steps below.
  EXPECT_EQ(Only(Cabinet(), "lamp"), Blits{});
  EXPECT_EQ(m.reach.ReachHot, 0);

  std::vector<int> flips;
  for (int step = 13; step <= 45; ++step) {
    const int before = game.display.LampPhase;
    SimulationStep(game, io);
    if (game.display.LampPhase != before) flips.push_back(step);
  }
  // The 10-step timer kept running during the flashing: the flips fall on multiples of ten counted
  // from step 1, not ten steps after the decision at step 12.
  EXPECT_EQ(flips, (std::vector<int>{20, 30, 40}));
}

// --- Net medal counter --------------------------------------------------------

TEST_F(CabinetTest, TheNetCounterBlanksLeadingZerosButNeverTheUnits) {
  // The units stand at x 208, with each higher place 19 pixels further left. A zero is blanked
  // only in front of the first other digit: 105 keeps its middle zero, while 5 draws one digit.
  const std::pair<int, Blits> cases[] = {
      {0, {"nuvo-digital[0]@208,375"}},
      {5, {"nuvo-digital[5]@208,375"}},
      {50, {"nuvo-digital[5]@189,375", "nuvo-digital[0]@208,375"}},
      {105, {"nuvo-digital[1]@170,375", "nuvo-digital[0]@189,375", "nuvo-digital[5]@208,375"}},
      {999, {"nuvo-digital[9]@170,375", "nuvo-digital[9]@189,375", "nuvo-digital[9]@208,375"}},
  };
  for (const auto& [count, digits] : cases) {
    game.machine.state.NetMedalCount = count;
    EXPECT_EQ(Only(Cabinet(), "nuvo-digital"), digits) << count;
  }
}

// --- Prompts, bet lamps, lever, buttons ----------------------------------------

TEST_F(CabinetTest, StartAndInsertShowOnlyWhileTheMachineWaitsForALever) {
  struct Case {
    const char* name;
    int spinning, bonus_won, big, cycle;
    bool shown;
  };
  // Both prompts need LampColourCycle 1, idle reels, BonusWonStage 0 and a BigState other than 2.
  // BigState 1 alone does not hide them, since between BIG games the machine waits for a lever as
  // well.
  const Case cases[] = {
      {"waiting, cycle 1", 0, 0, 0, 1, true},  {"waiting, cycle 0", 0, 0, 0, 0, false},
      {"waiting, cycle 2", 0, 0, 0, 2, false}, {"reels spinning", 1, 0, 0, 1, false},
      {"hit completed", 0, 1, 0, 1, false},    {"fanfare", 0, 2, 0, 1, false},
      {"between BIG games", 0, 0, 1, 1, true}, {"BIG game", 1, 0, 1, 1, false},
      {"BIG ending", 0, 0, 2, 1, false},
  };
  for (const Case& c : cases) {
    game.machine.reels.ReelsSpinning = c.spinning;
    game.machine.state.BonusWonStage = c.bonus_won;
    game.machine.state.BigState = c.big;
    game.display.LampColourCycle = c.cycle;
    // One frame serves both checks, so the two prompts are shown to appear and vanish together.
    const Blits blits = Cabinet();
    EXPECT_EQ(Only(blits, "start"), c.shown ? Blits{"start@65,379"} : Blits{}) << c.name;
    EXPECT_EQ(Only(blits, "insert"), c.shown ? Blits{"insert@567,310"} : Blits{}) << c.name;
  }
}

TEST_F(CabinetTest, WhileWaitingThePromptsShowTwentyStepsOfEverySixty) {
  platform.SeedRandom(7);
  PlatformIo io(platform, game.assets);
  int shown = 0;
  for (int step = 0; step < 120; ++step) {
    SimulationStep(game, io);
    // The bool adds 1 for each step whose frame has the prompt. The colour cycle passes through 0,
    // 1 and 2 at 20 steps each and the prompt shows in one of them, giving 2 x 20 = 40 in 120
    // steps.
    shown += !Only(Cabinet(), "start").empty();
  }
  EXPECT_EQ(shown, 40);
  // Back at 0 means the 120 steps were whole turns of the cycle, so the count above does not
  // depend on where it was cut off.
  EXPECT_EQ(game.display.LampColourCycle, 0);
}

TEST_F(CabinetTest, TheBetLampsFillOneByOneAndStayLitThroughTheGame) {
  // BetCount goes one past the number of lamps, as the bet is complete at 4 and not at 3. The
  // value 4 must draw the same three lamps and not ask for a fourth.
  const std::pair<int, Blits> cases[] = {
      {0, {}},
      {1, {"bet1@19,223"}},
      {2, {"bet1@19,223", "bet2@19,265"}},
      {3, {"bet1@19,223", "bet2@19,265", "bet3@19,307"}},
      {4, {"bet1@19,223", "bet2@19,265", "bet3@19,307"}},
  };
  for (const auto& [bet, lamps] : cases) {
    game.machine.state.BetCount = bet;
    EXPECT_EQ(Only(Cabinet(), "bet"), lamps) << bet;
  }
}

TEST_F(CabinetTest, TheLeverShowsItsFrameAndRestsAtCellZero) {
  // Frames 0 to 4 are their own cells. Frame 5 is the end of the pull and has to fall back to cell
  // 0, not run on to a sixth cell.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}};
  for (const auto& [frame, cell] : cases) {
    game.machine.lever.LeverFrame = frame;
    EXPECT_EQ(Only(Cabinet(), "lever"), Blits{"lever[" + std::to_string(cell) + "]@54,435"})
        << frame;
  }
}

TEST_F(CabinetTest, AButtonLooksLitOnlyWhileItCanTakeAPress) {
  struct Case {
    // Lamp values as the machine holds them: 0 dark, 1 lit, 2 and 3 the press animation. `cell` is
    // what should be drawn for each.
    int lamp[3], lock;
    int cell[3];
  };
  // The lock changes value 1 alone: lamps {2, 1, 3} under the lock give cells {2, 0, 3}. Without
  // the lock the cell equals the lamp value.
  const Case cases[] = {
      {{0, 0, 0}, 0, {0, 0, 0}}, {{1, 1, 1}, 0, {1, 1, 1}},
      {{1, 1, 1}, 1, {0, 0, 0}},  // just lit, or another button just pressed
      {{2, 1, 3}, 1, {2, 0, 3}},  // the press animation shows under the lock
      {{0, 3, 1}, 0, {0, 3, 1}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) game.machine.lever.StopButtonLamp[i] = c.lamp[i];
    game.machine.lever.StopLock = c.lock;
    const Blits expected = {"button[" + std::to_string(c.cell[0]) + "]@209,434",
                            "button[" + std::to_string(c.cell[1]) + "]@298,434",
                            "button[" + std::to_string(c.cell[2]) + "]@387,434"};
    EXPECT_EQ(Only(Cabinet(), "button"), expected) << "lock " << c.lock;
  }
}

TEST_F(CabinetTest, AFrameDrawsLampsCounterPromptsBetLampsLeverAndButtonsInThatOrder) {
  machine::Machine& m = game.machine;
  m.state.LampHint = 2;
  game.display.LampPhase = 1;
  game.display.LampColourCycle = 1;
  m.state.NetMedalCount = 105;
  m.state.BetCount = 4;
  m.lever.LeverFrame = 2;
  m.lever.StopButtonLamp[0] = 1;
  m.lever.StopButtonLamp[1] = 2;
  m.lever.StopButtonLamp[2] = 3;
  // The list is compared without Only, so a blit too many or in the wrong place fails as well.
  // Hint 2 gives colour 3, and phase 1 picks the left side and upper right lamps.
  EXPECT_EQ(Cabinet(),
            (Blits{"lamps3@0,73", "lampu3_m@571,0", "nuvo-digital[1]@170,375",
                   "nuvo-digital[0]@189,375", "nuvo-digital[5]@208,375", "start@65,379",
                   "insert@567,310", "bet1@19,223", "bet2@19,265", "bet3@19,307", "lever[2]@54,435",
                   "button[1]@209,434", "button[2]@298,434", "button[3]@387,434"}));
  // Drawing these parts must not take random numbers, or the mere number of frames drawn would
  // shift the draws of a seeded game.
  EXPECT_TRUE(platform.asked.empty());
}

// --- Roulette and payout display -------------------------------------------------

// The digits drawn, "cell@x".
Blits Digits(const Blits& blits) {
  Blits out;
  for (const std::string& b : Only(blits, "nuvo-digital[")) {
    const size_t close = b.find(']');
    // The prefix is 13 characters long, so the cell starts at index 13, and close + 2 skips "]@".
    // "nuvo-digital[5]@447,y" has its bracket at 14 and becomes "5@447"; y is dropped.
    out.push_back(b.substr(13, close - 13) + "@" + b.substr(close + 2, b.find(',') - close - 2));
  }
  return out;
}

struct RouletteCase {
  const char* name;
  // `digit` is RouletteDigit before the frame, where 0 also stands for not yet settled;
  // digit_after is its value once the frame is drawn.
  int big, spinning, payout, digit;
  // The keys that can still be pressed, in the order Left, Down, Right. Each belongs to the
  // roulette digit at the same position.
  int ready[3];
  std::vector<int> draws;
  Blits digits;  // roulette, then the payout display
  int digit_after;
  // The bounds of the draws in order: 9 for a turning digit, 10 for the draw that settles the
  // result.
  std::vector<int> asked;
};

TEST_F(CabinetTest, TheRouletteSpinsWithTheReelsAndSettlesByThePayout) {
  // Outside the BIG, a payout of 15 settles on an odd digit (draw 4 gives 3) and one of 3 on an
  // even digit (draw 9 gives 8), while no payout shows cell 10. In a BIG game the digit is settled
  // first with bound 10, then each unused key's digit turns with bound 9 and each used one shows
  // the settled digit. A digit other than 0 is held without a new settling draw.
  const RouletteCase cases[] = {
      {"spinning", 0, 1, 15, 0, {1, 1, 1}, {4, 0, 9}, {"4@290", "0@309", "9@328"}, 0, {9, 9, 9}},
      {"paid nothing", 0, 0, 0, 0, {0, 0, 0}, {}, {"10@290", "10@309", "10@328", "0@447"}, 0, {}},
      {"15, draw 0",
       0,
       0,
       15,
       0,
       {0, 0, 0},
       {0},
       {"1@290", "1@309", "1@328", "1@428", "5@447"},
       1,
       {10}},
      {"15, draw 2",
       0,
       0,
       15,
       0,
       {0, 0, 0},
       {2},
       {"1@290", "1@309", "1@328", "1@428", "5@447"},
       1,
       {10}},
      {"15, draw 4",
       0,
       0,
       15,
       0,
       {0, 0, 0},
       {4},
       {"3@290", "3@309", "3@328", "1@428", "5@447"},
       3,
       {10}},
      {"15, draw 10",
       0,
       0,
       15,
       0,
       {0, 0, 0},
       {10},
       {"9@290", "9@309", "9@328", "1@428", "5@447"},
       9,
       {10}},
      {"15, settled",
       0,
       0,
       15,
       7,
       {0, 0, 0},
       {},
       {"7@290", "7@309", "7@328", "1@428", "5@447"},
       7,
       {}},
      {"3, draw 3", 0, 0, 3, 0, {0, 0, 0}, {3}, {"2@290", "2@309", "2@328", "3@447"}, 2, {10}},
      {"3, draw 8", 0, 0, 3, 0, {0, 0, 0}, {8}, {"6@290", "6@309", "6@328", "3@447"}, 6, {10}},
      {"3, draw 9", 0, 0, 3, 0, {0, 0, 0}, {9}, {"8@290", "8@309", "8@328", "3@447"}, 8, {10}},
      {"BIG idle, hit game's digit",
       1,
       0,
       15,
       5,
       {0, 0, 0},
       {},
       {"5@290", "5@309", "5@328", "1@428", "5@447"},
       5,
       {}},
      {"BIG idle, hit game paid nothing",
       1,
       0,
       0,
       0,
       {0, 0, 0},
       {},
       {"0@290", "0@309", "0@328", "0@447"},
       0,
       {}},
      {"BIG game starts",
       1,
       1,
       15,
       0,
       {1, 1, 1},
       {6, 1, 2, 3},
       {"1@290", "2@309", "3@328"},
       5,
       {10, 9, 9, 9}},
      {"BIG, Left used", 1, 1, 15, 5, {0, 1, 1}, {7, 8}, {"5@290", "7@309", "8@328"}, 5, {9, 9}},
      {"BIG, Down used", 1, 1, 15, 5, {1, 0, 1}, {7, 8}, {"7@290", "5@309", "8@328"}, 5, {9, 9}},
      {"BIG, Right used", 1, 1, 15, 5, {1, 1, 0}, {7, 8}, {"7@290", "8@309", "5@328"}, 5, {9, 9}},
      {"BIG, Right and Left used",
       1,
       1,
       15,
       9,
       {0, 1, 0},
       {4},
       {"9@290", "4@309", "9@328"},
       9,
       {9}},
      {"BIG, all used", 1, 1, 15, 3, {0, 0, 0}, {}, {"3@290", "3@309", "3@328"}, 3, {}},
      {"BIG ending", 2, 0, 15, 3, {0, 0, 0}, {}, {}, 3, {}},
  };
  for (const RouletteCase& c : cases) {
    SCOPED_TRACE(c.name);
    machine::Machine& m = game.machine;
    m.state.BigState = c.big;
    m.reels.ReelsSpinning = c.spinning;
    m.state.GamePayout = c.payout;
    // -1 is what PayoutStep leaves once a payout is over, so the payout display shows the whole
    // GamePayout and not a running count.
    m.state.PaidCount = -1;
    m.display.RouletteDigit = c.digit;
    for (int i = 0; i < 3; ++i) m.lever.StopKeyReady[i] = c.ready[i];
    // The list keeps growing otherwise, and the comparison below would include the draws of
    // earlier cases.
    platform.asked.clear();
    for (int d : c.draws) platform.ScriptRandom({d});
    EXPECT_EQ(Digits(Roulette()), c.digits);
    EXPECT_EQ(m.display.RouletteDigit, c.digit_after);
    EXPECT_EQ(platform.asked, c.asked);
    // A scripted draw left over would mean the frame drew less often than the case says, and the
    // next case would then take that number.
    EXPECT_EQ(platform.RandomLeft(), 0u);
  }
}

// A 3-medal game draws again in every frame until a draw settles it, showing
// "000" meanwhile; then it holds its digit without drawing.
TEST_F(CabinetTest, AThreeMedalGameShowsZerosUntilADrawSettlesIt) {
  machine::MachineState& s = game.machine.state;
  s.GamePayout = 3;
  s.PaidCount = -1;
  // For a payout of 3, the draws 0 and 2 leave the digit at 0, which means unsettled, and 5
  // settles it on 4.
  platform.ScriptRandom({0, 2, 5});
  const Blits zeros = {"0@290", "0@309", "0@328", "3@447"};
  const Blits fours = {"4@290", "4@309", "4@328", "3@447"};
  EXPECT_EQ(Digits(Roulette()), zeros);
  EXPECT_EQ(Digits(Roulette()), zeros);
  EXPECT_EQ(Digits(Roulette()), fours);
  EXPECT_EQ(Digits(Roulette()), fours);
  // Four frames but three draws: the last frame finds the digit settled and asks for nothing.
  EXPECT_EQ(platform.asked, (std::vector<int>{10, 10, 10}));
}

// The payout display counts the medals as the steps pay them, one a step,
// and keeps the game's payout once it is over.
TEST_F(CabinetTest, ThePayoutDisplayCountsOneMedalAStep) {
  for (int payout : {0, 3, 15}) {
    SCOPED_TRACE(payout);
    machine::MachineState& s = game.machine.state;
    s.GamePayout = payout;
    s.PaidCount = 0;
    testing::ScriptedIo io;
    io.UseSeed(3);  // the lamp hint at the first medal
    // Joins the cells from left to right without their x, so "1@428" and "5@447" read "15" and a
    // single "3@447" reads "3".
    auto shown = [&] {
      std::string value;
      for (const std::string& d : Digits(Drawn([&] { DrawPayoutDisplay(game, platform); })))
        value += d.substr(0, d.find('@'));
      return value;
    };
    std::vector<std::string> seen = {shown()};
    // The two steps beyond the payout show that the display holds its value after the last medal.
    for (int step = 0; step < payout + 2; ++step) {
      machine::PayoutStep(game.machine, io);
      seen.push_back(shown());
    }
    std::vector<std::string> expected;
    for (int value = 0; value <= payout; ++value) expected.push_back(std::to_string(value));
    // The loop gives payout + 1 values and `seen` has payout + 3, so the list is filled up with
    // the final value: for 3 it is 0, 1, 2, 3, 3, 3.
    expected.resize(payout + 3, std::to_string(payout));
    EXPECT_EQ(seen, expected);
    // A game that pays nothing leaves PaidCount at 0, so -1 cannot be used as a general sign that
    // a game is over.
    EXPECT_EQ(s.PaidCount, payout == 0 ? 0 : -1);
  }
}

TEST_F(CabinetTest, ThePayoutDisplayIsDarkWhileTheReelsSpin) {
  // The payout of the last game is still stored when the next spin begins; the spinning reels
  // alone darken the display.
  game.machine.state.GamePayout = 15;
  game.machine.state.PaidCount = -1;
  game.machine.reels.ReelsSpinning = 1;
  EXPECT_EQ(Drawn([&] { DrawPayoutDisplay(game, platform); }), Blits{});
}

// --- Step actions --------------------------------------------------------------

TEST(StopButtonLamps, APressedButtonRunsItsCellsAndGoesDark) {
  Game game;
  machine::LeverState& lever = game.machine.lever;
  for (int& lamp : lever.StopButtonLamp) lamp = 1;
  for (int& ready : lever.StopKeyReady) ready = 1;
  lever.StopKeyReady[1] = 0;  // Down has been pressed
  int seen[5] = {};
  for (int tick = 0; tick < 5; ++tick) {
    // One tick moves the lamp of each used key one cell on, 1 to 2 to 3 and then 0, and leaves the
    // lamps of ready keys alone.
    StepTimer3StopButtons(game);
    seen[tick] = lever.StopButtonLamp[1];
    EXPECT_EQ(lever.StopButtonLamp[0], 1) << "a ready button stays lit";
    EXPECT_EQ(lever.StopButtonLamp[2], 1);
  }
  EXPECT_EQ(seen[0], 2);
  EXPECT_EQ(seen[1], 3);
  EXPECT_EQ(seen[2], 0);
  EXPECT_EQ(seen[3], 0) << "a dark button stays dark";
  EXPECT_EQ(seen[4], 0);
}

class CabinetLoopTest : public LoopFixture {};

// At program start: no lamp, no prompt, no bet lamp, the counter "0", lever
// and buttons at cell 0.
TEST_F(CabinetLoopTest, TheFirstFrameShowsTheMachineAtRest) {
  StartGame();
  // Taken after StartGame, so pictures drawn while starting up are not counted as part of the
  // first frame.
  const size_t from = platform.calls.size();
  ASSERT_TRUE(Pass());
  const Blits drawn = Describe(platform.calls, from);
  Blits counter;
  // The roulette and the payout display use the same digit sheet, so the counter's digits are
  // picked out by their three x positions.
  for (const std::string& b : Only(drawn, "nuvo-digital"))
    if (b.find("@170,") != std::string::npos || b.find("@189,") != std::string::npos ||
        b.find("@208,") != std::string::npos)
      counter.push_back(b);
  EXPECT_EQ(counter, Blits{"nuvo-digital[0]@208,375"});
  EXPECT_EQ(Only(drawn, "lever"), Blits{"lever[0]@54,435"});
  EXPECT_EQ(Only(drawn, "button"),
            (Blits{"button[0]@209,434", "button[0]@298,434", "button[0]@387,434"}));
  for (const char* dark : {"lamp", "start", "insert", "bet"})
    EXPECT_EQ(Only(drawn, dark), Blits{}) << dark;
}

// The next game's stop keys take no press while its reels spin up: the
// buttons of the last game went dark and light again only when armed.
TEST_F(CabinetLoopTest, KeysHeldFromTheLastGameWaitForTheButtonsToLight) {
  StartGame();
  // The test reads machine fields and no blits, so the many passes of four games need not be
  // recorded.
  platform.record = false;
  game.machine.state.Credit = 30;
  // The keys are held for the whole test. Up takes the lever of each game as soon as the machine
  // allows it, and the three stop keys press the moment they can.
  for (int k : {key::kUp, key::kLeft, key::kDown, key::kRight}) Hold(k);
  machine::Machine& m = game.machine;
  for (int games = 0; games < 4; ++games) {
    const int total = m.state.TotalGames;
    while (m.state.TotalGames == total) ASSERT_TRUE(Pass());
    // The start of this game has just run in the last pass.
    EXPECT_EQ(m.reels.StopPresses, 0);
    for (int lamp : m.lever.StopButtonLamp) EXPECT_EQ(lamp, 0);
    // SpinUp is read again after the pass because that pass may be the one that ends the spin-up,
    // and from then on a press is allowed.
    while (m.reels.SpinUp == 1) {
      ASSERT_TRUE(Pass());
      if (m.reels.SpinUp == 1) {
        ASSERT_EQ(m.reels.StopPresses, 0) << "pressed during spin-up";
      }
    }
    while (m.lever.LeverAccepted == 1) ASSERT_TRUE(Pass());
    // LeverAccepted falls back to 0 at the end of the game, and by then each of the three held
    // keys has counted exactly once.
    EXPECT_EQ(m.reels.StopPresses, 3);
  }
}

}  // namespace
}  // namespace kirinuma::presentation
