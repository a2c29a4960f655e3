// The reach start, the family dispatch and the plain reach.
#include <gtest/gtest.h>

#include "machine/reach_internal.h"
#include "reach_fixture.h"

namespace kirinuma::machine {
namespace {

using testing::SoundEvent;

TEST(ReachFamily, PatternsPickTheirPerformance) {
  struct Case {
    int pattern;
    ReachFamily family;
  };
  const Case cases[] = {
      {13, ReachFamily::kWhirlpool}, {23, ReachFamily::kWhirlpool}, {33, ReachFamily::kWhirlpool},
      {36, ReachFamily::kWhirlpool}, {14, ReachFamily::kCutIn},     {24, ReachFamily::kCutIn},
      {34, ReachFamily::kCutIn},     {37, ReachFamily::kCutIn},     {39, ReachFamily::kCutIn},
      {12, ReachFamily::kRock},      {22, ReachFamily::kRock},      {32, ReachFamily::kRock},
      {35, ReachFamily::kRock},      {38, ReachFamily::kRock},      {1, ReachFamily::kPlain},
      {11, ReachFamily::kPlain},     {30, ReachFamily::kPlain},     {31, ReachFamily::kPlain},
  };
  for (const Case& c : cases) EXPECT_EQ(ReachFamilyOf(c.pattern), c.family) << c.pattern;
}

struct StartCase {
  int pattern;
  int start_mode;
  int double_reach;
  std::vector<int> draws;
  std::vector<SoundEvent> sounds;
  int bubbles, school, school_travel, column_travel;
};

TEST(StartReach, SoundsAndStartEffectsByPattern) {
  const SoundEvent halt_rot{"halt", "nuvo_rot", 0}, halt_rot2{"halt", "nuvo_rot2", 0};
  const SoundEvent single{"start", "nuvo_single_rch", kSoundLoop};
  const SoundEvent dbl{"start", "nuvo_double_rch", kSoundLoop};
  const SoundEvent awa{"start", "awa", kSoundOnce};
  const StartCase cases[] = {
      {30, 1, 0, {}, {halt_rot, single}, 0, 0, 0, 0},
      {1, 2, 1, {}, {halt_rot2, dbl}, 0, 0, 0, 0},
      {11, 1, 1, {}, {halt_rot, dbl, awa}, 1, 0, 0, 0},
      {31, 3, 0, {}, {halt_rot2, single, awa}, 1, 0, 0, 0},
      {34, 1, 1, {}, {halt_rot, dbl, awa}, 1, 0, 0, 0},
      {22, 1, 0, {}, {halt_rot, single}, 0, 1, 0, 1500},
      {24, 1, 1, {}, {halt_rot, dbl}, 0, 1, 0, 1500},
      {35, 1, 0, {76}, {halt_rot, single}, 0, 1, 0, 1500},
      {35, 1, 0, {77}, {halt_rot, single}, 0, 1, 1500, 0},
      {39, 4, 1, {77}, {halt_rot2, dbl}, 0, 1, 1500, 0},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    Machine m;
    testing::ScriptedIo io;
    for (int d : c.draws) io.Script({d});
    m.state.ReachPattern = c.pattern;
    m.state.StartMode = c.start_mode;
    m.state.DoubleReach = c.double_reach;
    m.display.BubbleRise1 = 9;
    m.display.BubbleRise2 = 9;
    m.display.SecondSchoolTravel = 9;
    StartReach(m, io);
    EXPECT_EQ(io.events, c.sounds);
    EXPECT_EQ(io.DrawsLeft(), 0u);
    EXPECT_EQ(m.display.BubblesActive, c.bubbles);
    EXPECT_EQ(m.display.FishSchoolActive, c.school);
    if (c.bubbles) {
      EXPECT_EQ(m.display.BubbleRise1, 0);
      EXPECT_EQ(m.display.BubbleRise2, -50);
    }
    if (c.school) {
      EXPECT_EQ(m.display.SchoolTravel, c.school_travel);
      EXPECT_EQ(m.display.SecondSchoolTravel, -50);
      EXPECT_EQ(m.display.ColumnTravel, c.column_travel);
    }
  }
}

TEST(StartReach, RunsInTheStepThatRestsReel3) {
  ReachGame g;
  g.Stand(30, 2, 8, 1);
  g.m.reels.ReelsAtRest = 1;
  g.m.reels.PhaseSteps = 23;
  g.m.state.StartMode = 1;
  g.Step();
  EXPECT_EQ(g.m.reels.ReelsAtRest, 2);
  EXPECT_TRUE(g.Played("start", "nuvo_single_rch"));
  EXPECT_TRUE(g.Played("halt", "nuvo_rot"));
}

// The plain hit's timing from the third press, for a number that stands once
// in its column (two or three cells of run-up) and for a 4, which stands
// twice. No draw is made on the way.
TEST(PlainReach, HitTimingFromTheThirdPress) {
  struct Case {
    int line, t3;
    char number;
    int steps;
  };
  const Case cases[] = {
      {2, 8, '6', 564},   // reel 2's 6 at index 8: two cells before
      {2, 0, '2', 588},   // reel 2's 2 at index 0: three cells before
      {2, 4, '4', 372},   // 4 at indexes 4 and 16
      {1, 13, '8', 564},  // left column, "809"
      {3, 11, '8', 564},  // right column, "708"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    ReachGame g;
    g.Stand(30, c.line, c.t3, 1);
    ASSERT_EQ(g.Reel3Cell(c.line - 1), c.number);
    g.ThirdPress();
    const int steps = g.RunToRest();
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(g.m.state.BonusWonStage, 1);
    EXPECT_EQ(g.Reel2Cell(c.line - 1), c.number);
    EXPECT_EQ(g.m.reels.ReelOffset[1] % kSymbolPitch, 0);
    EXPECT_EQ(g.Count("start", "rstop2"), 1);
    EXPECT_FALSE(g.Played("halt", "nuvo_single_rch"));  // plays on to the game's end
    EXPECT_EQ(g.m.reach.SlideCursor, 0);
  }
}

TEST(PlainReach, SlowCompletingCellTakesSixtySteps) {
  ReachGame g;
  g.Stand(31, 2, 8, 1);
  g.ThirdPress();
  for (int i = 0; i < 504; ++i) g.Step();
  EXPECT_EQ(g.m.reach.SlideCursor, -2);
  const int offset = g.m.reels.ReelOffset[1];
  g.Step();
  EXPECT_EQ(g.m.reels.ReelOffset[1], offset + 2);
  EXPECT_EQ(g.m.reach.SymbolPeriod, 60);
  EXPECT_EQ(g.RunToRest(), 59);
}

TEST(PlainReach, EvenHitInModeTwoLandsThenRevives) {
  ReachGame g;
  g.Stand(30, 2, 8, 2);  // 6 in mode 2: the wrong parity
  g.ThirdPress();
  for (int i = 0; i < 563; ++i) g.Step();
  EXPECT_EQ(g.m.reach.RevivalActive, 0);
  g.io.events.clear();
  g.Step();  // lands on the 6 and starts the revival, whose first step runs too
  EXPECT_EQ(g.Reel2Cell(kCentre), '6');
  EXPECT_EQ(g.m.reach.RevivalActive, 1);
  EXPECT_EQ(g.m.reach.RevivalStep, 1);
  EXPECT_EQ(g.m.reels.ReelsAtRest, 2);
  EXPECT_EQ(g.m.state.BonusWonStage, 0);
  const std::vector<SoundEvent> expected = {{"halt", "nuvo_single_rch", 0},
                                            {"halt", "nuvo_double_rch", 0},
                                            {"start", "rstop2", kSoundOnce},
                                            {"start", "efc_01", kSoundOnce}};
  EXPECT_EQ(g.io.events, expected);
  EXPECT_EQ(g.RunToRest(), 149);
  EXPECT_EQ(g.m.state.BonusWonStage, 1);
  // Centre column: 9 9 9.
  EXPECT_EQ(g.m.reels.ReelOffset[0], 16 * 120);
  EXPECT_EQ(g.m.reels.ReelOffset[1], 14 * 120);
  EXPECT_EQ(g.m.reels.ReelOffset[2], 14 * 120);
}

// Double reach on 4 (falling) and 3 (rising): reel 2 starts at index 19.
TEST(PlainReach, MissSlowsOnceItsCountPassesTwenty) {
  ReachGame g;
  g.Stand(11, 0, 3, 1, 9);
  g.ThirdPress();
  EXPECT_EQ(g.m.reels.ReelOffset[1], 2280);
  for (int i = 0; i < 11; ++i) g.io.Script({2});
  const int steps = g.RunToRest();
  // 11 cells to index 10, then the slow cell onto index 11 ("708").
  EXPECT_EQ(steps, 11 * 24 + 60);
  EXPECT_EQ(g.Reel2Index(), 11);
  EXPECT_EQ(g.m.state.BonusWonStage, 0);
  EXPECT_EQ(g.Count("start", "rstop2"), 1);
  EXPECT_EQ(g.io.DrawsLeft(), 0u);
}

TEST(PlainReach, MissRunsOnOverCellsThatWouldComplete) {
  // X 4, Y 3; reel 2 stands on index k - 1 at cell end k.
  struct Case {
    int pass_at;  // the cell end whose count passes 20
    int rest;
  };
  const Case cases[] = {
      {22, 3},  // on 1: index 2 holds the rising 3, run on; 3 is blank
      {24, 5},  // on 3: index 4 holds the falling 4, run on; 5 is blank
  };
  for (const Case& c : cases) {
    ReachGame g;
    g.Stand(1, 0, 3, 1, 9);
    g.ThirdPress();
    for (int k = 1; k < c.pass_at; ++k) g.io.Script({k <= 10 ? 2 : 0});
    g.io.Script({1, 0});
    g.RunToRest();
    EXPECT_EQ(g.Reel2Index(), c.rest);
    EXPECT_EQ(g.io.DrawsLeft(), 0u);
  }
}

// Reel 3 shows "102": the falling diagonal on 2, the rising one on 1. After
// index 19 the look-ahead examines index 1, and a '2' on reel 3 makes reel 2
// run on over index 0's 2 and index 1 alike.
TEST(PlainReach, MissAfterIndexNineteenExaminesIndexOne) {
  ReachGame g;
  g.Stand(1, 0, 17, 1, 7);
  g.ThirdPress();
  EXPECT_EQ(g.m.reels.ReelOffset[1], 16 * 120);
  // Reel 2 stands on 16 + k at cell end k; the count passes 20 at k = 23,
  // with reel 2 on index 19.
  for (int k = 1; k <= 22; ++k) g.io.Script({k <= 12 ? 0 : 2});
  g.io.Script({1, 0, 0});
  const int steps = g.RunToRest();
  EXPECT_EQ(g.Reel2Index(), 2);  // index 19 and 0 ran on; 1 -> 2 ("030") slowed
  EXPECT_EQ(steps, 25 * 24 + 60);
  EXPECT_EQ(g.io.DrawsLeft(), 0u);
  // Without a '2' on reel 3 the same count would slow for index 0.
  ReachGame h;
  h.Stand(1, 0, 15, 1, 1);  // "901": X 1, Y 9; reel 2 starts at 12
  h.ThirdPress();
  ASSERT_EQ(h.m.reels.ReelOffset[1], 12 * 120);
  // Reel 2 stands on 12 + k; on 19 at k = 7 and 27. Pass 20 at k = 27.
  for (int k = 1; k <= 26; ++k) h.io.Script({k <= 10 ? 2 : 0});
  h.io.Script({1});
  h.RunToRest();
  EXPECT_EQ(h.Reel2Index(), 0);
  EXPECT_EQ(h.Reel2Cell(kCentre), '2');
}

}  // namespace
}  // namespace kirinuma::machine
