// The rock and whirlpool reaches.
#include <gtest/gtest.h>

#include "reach_fixture.h"

namespace kirinuma::machine {
namespace {

using testing::SoundEvent;

// Centre column on 6 (reel 3 at 8): reel 2 starts two cells before its 6 at
// index 8 and stands on 6 + k at cell end k; the look-ahead meets the 6 again
// at k = 20, so with the effect up by then the slide goes hot on index 6.
constexpr int kHotAt = 20;

// Escalation draws of the run: 2, 2, 2, 2 bring the effect up at cell end 4.
void ScriptRunToHot(ReachGame& g) {
  for (int k = 1; k <= kHotAt; ++k) g.io.Script({k <= 4 ? 2 : 0});
}

struct EffectCase {
  const char* name;
  int pattern;
  int mode;
  std::vector<int> after_hot;  // escalation draw, then the decision's, per cell end
  int slow_cells;
  int rest_index;
  int steps_after_hot;
  int bonus;
  int revival;
  int reach_hot;
  int decisions;  // "rstop2" plays
};

TEST(EffectReach, DecisionTablesRowByRow) {
  const EffectCase cases[] = {
      // Miss: row 1 rests 1 in 4 on k + 1.
      {"miss rests after one", 12, 1, {0, 1}, 1, 7, 120, 0, 0, 1, 1},
      // Miss: row 1 goes on, row 2 crawls over the 6, row 3 rests on k + 3.
      {"miss rests after three", 12, 1, {0, 0, 0, 0}, 3, 9, 360, 0, 0, 1, 1},
      {"whirlpool miss", 23, 1, {2, 3, 1, 2}, 3, 9, 360, 0, 0, 1, 1},
      // Hit: two hot cells, the draw at most 9 lands on the 6.
      {"hit direct", 32, 1, {0, 0, 0, 9}, 2, 8, 240, 1, 0, 1, 1},
      // Hit: 1 in 11 pauses and moves forward; the draw after it is ignored.
      {"hit pause forward", 35, 1, {0, 1, 1, 10}, 2, 8, 120 + 34, 1, 0, 0, 2},
      // Hit: the 10 passes the 6, the third cell backs up onto it.
      {"hit back", 38, 1, {0, 0, 0, 10, 0, 2}, 4, 8, 360 + 34, 1, 0, 0, 2},
      {"whirlpool hit", 36, 4, {1, 0, 2, 3}, 2, 8, 240, 0, 1, 1, 1},
      // An even number in modes 2 to 4 lands, then revives.
      {"hit revives", 33, 2, {0, 0, 0, 10, 0, 2}, 4, 8, 360 + 34, 0, 1, 0, 2},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReachGame g;
    g.Stand(c.pattern, 2, 8, c.mode);
    g.ThirdPress();
    ScriptRunToHot(g);
    for (int d : c.after_hot) g.io.Script({d});
    for (int i = 0; i < kHotAt * 24; ++i) g.Step();
    ASSERT_EQ(g.m.reach.SlideCursor, -1);
    ASSERT_EQ(g.Reel2Index(), 6);
    int steps = 0;
    while (g.m.reels.ReelsAtRest < 3 && g.m.reach.RevivalActive == 0 && steps < 2000) {
      g.Step();
      ++steps;
    }
    EXPECT_EQ(steps, c.steps_after_hot);
    EXPECT_EQ(g.m.reach.SlowCells, c.slow_cells);
    EXPECT_EQ(g.io.DrawsLeft(), 0u);
    EXPECT_EQ(g.m.reach.RevivalActive, c.revival);
    EXPECT_EQ(g.m.reach.ReachHot, c.reach_hot);
    EXPECT_EQ(g.m.reach.RockActive, 0);
    EXPECT_EQ(g.m.reach.WhirlpoolActive, 0);
    EXPECT_EQ(g.Count("start", "rstop2"), c.decisions);
    EXPECT_EQ(g.Count("halt", "nuvo_efc2_1"), c.decisions);
    if (c.revival) {
      // The landing step has run the revival's first step.
      EXPECT_EQ(g.m.reels.ReelsAtRest, 2);
      EXPECT_EQ(g.m.state.BonusWonStage, 0);
      EXPECT_EQ(g.m.reels.ReelOffset[1] / 120 % 20, c.rest_index);
    } else {
      EXPECT_EQ(g.m.state.BonusWonStage, c.bonus);
      EXPECT_EQ(g.Reel2Index(), c.rest_index);
      EXPECT_EQ(g.m.reels.ReelOffset[1] % 120, 0);
    }
    const bool completes = g.Reel2Cell(kCentre) == '6';
    EXPECT_EQ(completes, c.pattern >= 30);
  }
}

TEST(EffectReach, SoundsOfEffectHotAndDecisions) {
  ReachGame g;
  g.Stand(35, 2, 8, 1);
  g.ThirdPress();
  ScriptRunToHot(g);
  g.io.Script({0, 1, 0, 0});
  g.RunToRest();
  const std::vector<SoundEvent> expected = {
      {"halt", "nuvo_single_rch", 0}, {"start", "nuvo_sprch2", kSoundLoop},
      {"halt", "nuvo_sprch2", 0},     {"start", "nuvo_efc2_1", kSoundLoop},
      {"halt", "nuvo_efc2_1", 0},     {"start", "rstop2", kSoundOnce},
      {"halt", "nuvo_efc2_1", 0},     {"start", "rstop2", kSoundOnce},
  };
  EXPECT_EQ(g.io.events, expected);
}

TEST(EffectReach, EffectFlagFollowsThePerformance) {
  ReachGame g;
  g.Stand(12, 2, 8, 1);
  g.ThirdPress();
  ScriptRunToHot(g);
  g.io.Script({0, 1});
  for (int i = 0; i < 3 * 24; ++i) g.Step();
  EXPECT_EQ(g.m.reach.RockActive, 0);
  g.Step();
  EXPECT_EQ(g.m.reach.RockActive, 0);
  for (int i = 0; i < 23; ++i) g.Step();
  EXPECT_EQ(g.m.reach.RockActive, 1);  // up at cell end 4
  EXPECT_EQ(g.m.reach.WhirlpoolActive, 0);
  g.RunToRest();
  EXPECT_EQ(g.m.reach.RockActive, 0);
}

TEST(EffectReach, EscalationAndMatchInTheSameCellEnd) {
  ReachGame g;
  g.Stand(32, 2, 8, 1);
  g.ThirdPress();
  // 6 by cell end 19, the 7th point at 20, whose look-ahead sees the 6.
  for (int k = 1; k <= kHotAt; ++k) g.io.Script({k <= 3 ? 2 : k == kHotAt ? 1 : 0});
  for (int i = 0; i < kHotAt * 24; ++i) g.Step();
  EXPECT_EQ(g.m.reach.RockActive, 1);
  EXPECT_EQ(g.m.reach.SlideCursor, -1);
  EXPECT_EQ(g.m.reach.ReachHot, 1);
  ASSERT_EQ(g.io.events.size(), 4u);
  EXPECT_EQ(g.io.events[1].key, "nuvo_sprch2");
  EXPECT_EQ(g.io.events[3].key, "nuvo_efc2_1");
}

TEST(EffectReach, MatchBeforeTheEffectRunsOnPastTheCompletingCell) {
  ReachGame g;
  g.Stand(32, 2, 8, 1);
  g.ThirdPress();
  // Nothing until cell end 20 (the match is ignored), up at 24, hot at 40.
  for (int k = 1; k <= 40; ++k) g.io.Script({k >= 21 && k <= 24 ? 2 : 0});
  for (int i = 0; i < 39 * 24; ++i) g.Step();
  EXPECT_GE(g.m.reach.SlideCursor, 0);
  EXPECT_EQ(g.m.reach.RockActive, 1);
  for (int i = 0; i < 24; ++i) g.Step();
  EXPECT_EQ(g.m.reach.SlideCursor, -1);
  EXPECT_EQ(g.Reel2Index(), 6);
}

// Centre column on 4 (reel 3 at 4): reel 2 starts at 2 and the look-ahead
// meets a 4 at cell ends 12, 20, 32, 40.
TEST(EffectReach, FourRule) {
  struct Case {
    const char* name;
    int up_from;                  // cell end whose escalation starts the 2s
    std::vector<int> four_draws;  // the '4' rule's RandomUpTo(1) at the second match
    int hot_at;
  };
  const Case cases[] = {
      {"second 4 counts on 0", 1, {0}, 20},
      {"second 4 refused on 1, third counts", 1, {1}, 32},
      {"matches count before the effect is up", 21, {0}, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReachGame g;
    g.Stand(32, 2, 4, 1);
    g.ThirdPress();
    for (int k = 1; k <= c.hot_at; ++k) {
      g.io.Script({k >= c.up_from && k < c.up_from + 4 ? 2 : 0});
      if (k == 20) g.io.Script({c.four_draws[0]});
    }
    int hot_step = 0;
    for (int i = 1; i <= 40 * 24 && hot_step == 0; ++i) {
      g.Step();
      if (g.m.reach.SlideCursor == -1) hot_step = i;
    }
    EXPECT_EQ(hot_step, c.hot_at * 24);
    EXPECT_EQ(g.m.reach.FourCount, c.hot_at == 20 ? 2 : 3);
    EXPECT_EQ(g.io.DrawsLeft(), 0u);
    // The first 4 never started it: index k + 2 is a 4.
    EXPECT_EQ(CellAt(1, (g.Reel2Index() + 2) % 20, kCentre), '4');
  }
}

// A reach on 4 that goes hot at the second 4 and takes the long way: the
// decisions that give another hot slow cell play nothing, and no cell end of
// a negative phase looks ahead (FourCount stays 2, no '4' rule draw).
TEST(EffectReach, HotCellsWithoutASettlingDecisionAreSilent) {
  ReachGame g;
  g.Stand(38, 2, 4, 1);
  g.ThirdPress();
  for (int k = 1; k <= kHotAt; ++k) {
    g.io.Script({k <= 4 ? 2 : 0});
    if (k == kHotAt) g.io.Script({0});
  }
  g.io.Script({0, 0, 0, 10, 0, 0});  // another, another, back, land
  g.RunToRest();
  // The same sounds as the short ways: the hot loop starts once, and only
  // the back-up and the landing halt it and play "rstop2".
  EXPECT_EQ(g.io.events.size(), 8u);
  EXPECT_EQ(g.Count("start", "nuvo_efc2_1"), 1);
  EXPECT_EQ(g.Count("halt", "nuvo_efc2_1"), 2);
  EXPECT_EQ(g.Count("start", "rstop2"), 2);
  EXPECT_EQ(g.m.reach.SlowCells, 4);
  EXPECT_EQ(g.m.reach.FourCount, 2);
  EXPECT_EQ(g.io.DrawsLeft(), 0u);
  EXPECT_EQ(g.Reel2Cell(kCentre), '4');
  EXPECT_EQ(g.m.state.BonusWonStage, 1);
}

// Left column on 1: the only completing cell is index 19, so the back path
// crawls from 19 over the strip's end and backs up from offset 0 to 2280.
TEST(EffectReach, BackUpAcrossTheStripEnd) {
  ReachGame g;
  g.Stand(32, 1, 17, 2);  // "102": left 1
  g.ThirdPress();
  ASSERT_EQ(g.m.reels.ReelOffset[1], 17 * 120);
  for (int k = 1; k <= 20; ++k) g.io.Script({k <= 4 ? 2 : 0});
  g.io.Script({0, 0, 0, 10, 0, 0});
  for (int i = 0; i < 20 * 24; ++i) g.Step();
  ASSERT_EQ(g.m.reach.SlideCursor, -1);
  ASSERT_EQ(g.Reel2Index(), 17);
  for (int i = 0; i < 3 * 120; ++i) g.Step();
  EXPECT_EQ(g.m.reach.SlideCursor, -3);
  EXPECT_EQ(g.m.reels.ReelOffset[1], 0);
  int lowest = 2400, highest = -1;
  while (g.m.reels.ReelsAtRest < 3) {
    g.Step();
    lowest = std::min(lowest, g.m.reels.ReelOffset[1]);
    highest = std::max(highest, g.m.reels.ReelOffset[1]);
  }
  EXPECT_GE(lowest, 0);
  EXPECT_LE(highest, 2399);
  EXPECT_EQ(g.m.reels.ReelOffset[1], 2280);
  EXPECT_EQ(g.Reel2Cell(kLeft), '1');
  EXPECT_EQ(g.m.state.BonusWonStage, 1);
}

}  // namespace
}  // namespace kirinuma::machine
