// The cut-in reach of the double reach.
#include <gtest/gtest.h>

#include "reach_fixture.h"

namespace kirinuma::machine {
namespace {

using testing::SoundEvent;

bool IsEvenCell(char c) {
  return c == '2' || c == '4' || c == '6' || c == '8';
}

// Where the rising diagonal's number stands for the slide to go hot, by
// reel 3's stop: reel 2 then stands on `hot_index`, and hot cell j ends on
// hot_index + j.
struct Stand {
  int t3;
  int hot_at;     // cell end of the run that goes hot
  int hot_index;  // where reel 2 stands then
  int four_at;    // cell end of the second 4, whose '4' rule draw is 1; 0 none
};
constexpr Stand kY3X4 = {3, 21, 0, 0};    // "304": hot cells end on 1 b, 2 '3', 3 b, 4 '4', ...
constexpr Stand kY9X1 = {15, 20, 12, 0};  // "901": 13 b, 14 '9', 15 b, 16 '4', 17 b, 18 '1', 19 b
constexpr Stand kY2X3 = {1, 21, 18, 0};   // "203": 19 b, 0 '2', ...
constexpr Stand kY4X5 = {5, 32, 14, 20};  // "405": the third 4; 15 b, 16 '4', 17 b

struct CutInCase {
  const char* name;
  Stand stand;
  int pattern;
  int mode;
  std::vector<int> after_hot;  // per hot cell end: escalation, then the decision's draws
  int settled_after;           // SlowCells at the rest or the standing
  int steps_to_win;            // from the standing to the win; 0 for a miss
  int rest_index;
};

void RunToHot(ReachGame& g, const Stand& s) {
  for (int k = 1; k <= s.hot_at; ++k) {
    g.io.Script({k <= 4 ? 2 : 0});
    if (k == s.four_at) g.io.Script({1});
  }
  for (int i = 0; i < s.hot_at * 24; ++i) g.Step();
}

TEST(CutInReach, DecisionTablesRowByRow) {
  const CutInCase cases[] = {
      // Misses rest on a blank centre.
      {"miss row 1", kY3X4, 14, 1, {0, 1}, 1, 0, 1},
      {"miss rows 2, 3 near", kY3X4, 24, 1, {0, 0, 0, 0, 1}, 3, 0, 3},
      {"miss row 5, X not 1", kY3X4, 14, 2, {0, 0, 0, 0, 0, 0, 0}, 5, 0, 5},
      {"miss row 5, X is 1", kY9X1, 14, 1, {0, 0, 0, 0, 0, 0, 0, 1}, 5, 0, 17},
      {"miss row 7", kY9X1, 24, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 7, 0, 19},
      {"miss row 3, a 4 far along", kY4X5, 14, 1, {0, 0, 0, 0}, 3, 0, 17},
      // Hits stand, then win standing or by the scan.
      {"hit row 1, scan to X", kY3X4, 34, 1, {0, 1}, 1, 11 + 13, 4},
      {"hit row 2 odd in mode 1, row 3", kY3X4, 37, 1, {0, 0, 0, 0, 1}, 3, 11 + 5, 4},
      {"hit row 4 parity, wins standing", kY3X4, 34, 1, {0, 0, 0, 0, 0, 0, 9}, 4, 1, 4},
      {"hit row 4 parity fails, row 5", kY3X4, 39, 1, {0, 0, 0, 0, 0, 0, 10, 0}, 5, 11 + 45, 16},
      {"hit row 2 odd in mode 2", kY3X4, 34, 2, {0, 0, 0, 9}, 2, 1, 2},
      {"hit row 4 even in mode 2, 3 in 11",
       kY3X4,
       37,
       2,
       {0, 0, 0, 10, 0, 0, 0, 2, 9},
       4,
       11 + 73,
       2},
      {"hit row 4 even in mode 2 refused",
       kY3X4,
       34,
       3,
       {0, 0, 0, 10, 0, 0, 0, 3, 0},
       5,
       11 + 69,
       2},
      {"hit row 5, X is 1", kY9X1, 34, 2, {0, 0, 0, 10, 0, 0, 0, 0, 1}, 5, 11 + 5, 18},
      {"hit row 6", kY9X1, 39, 4, {0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 5}, 6, 1, 18},
      {"hit row 7, scan over the strip's end",
       kY9X1,
       34,
       2,
       {0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 10, 0},
       7,
       11 + 61,
       14},
      {"hit on an even Y in mode 1", kY2X3, 34, 1, {0, 0, 0, 9}, 2, 1, 0},
  };
  for (const CutInCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReachGame g;
    g.Stand(c.pattern, 0, c.stand.t3, c.mode);
    g.ThirdPress();
    RunToHot(g, c.stand);
    ASSERT_EQ(g.m.reach.SlideCursor, -1);
    ASSERT_EQ(g.m.reach.CutInActive, 1);
    ASSERT_EQ(g.Reel2Index(), c.stand.hot_index);
    for (int d : c.after_hot) g.io.Script({d});
    int steps = 0;
    while (g.m.reels.ReelsAtRest < 3 && g.m.reach.SlideCursor != -2 && steps < 2000) {
      g.Step();
      ++steps;
    }
    EXPECT_EQ(g.m.reach.SlowCells, c.settled_after);
    EXPECT_EQ(steps, 120 * c.settled_after);
    EXPECT_EQ(g.Count("start", "rstop2"), 1);
    const int to_win = g.RunToRest();
    EXPECT_EQ(to_win, c.steps_to_win);
    EXPECT_EQ(g.io.DrawsLeft(), 0u);
    EXPECT_EQ(g.m.reach.CutInActive, 0);
    EXPECT_EQ(g.Reel2Index(), c.rest_index);
    const char centre = g.Reel2Cell(kCentre);
    const bool completes = centre == g.Reel3Cell(kLeft) || centre == g.Reel3Cell(kRight);
    if (c.pattern >= 30) {
      EXPECT_TRUE(completes);
      EXPECT_EQ(IsEvenCell(centre), c.mode == 1);
      EXPECT_EQ(g.m.state.BonusWonStage, 1);
      EXPECT_EQ(g.m.reach.RevivalActive, 0);
    } else {
      EXPECT_EQ(centre, '0');
      EXPECT_EQ(g.m.state.BonusWonStage, 0);
    }
  }
}

TEST(CutInReach, SoundsOfAScannedWin) {
  ReachGame g;
  g.Stand(34, 0, kY3X4.t3, 1);
  g.ThirdPress();
  RunToHot(g, kY3X4);
  g.io.Script({0, 1});
  g.RunToRest();
  const std::vector<SoundEvent> expected = {
      {"halt", "nuvo_double_rch", 0},
      {"start", "nuvo_sprch1", kSoundLoop},
      {"halt", "nuvo_sprch1", 0},
      {"start", "nuvo_efc2_1r", kSoundLoop},
      {"halt", "nuvo_efc2_1r", 0},
      {"start", "rstop2", kSoundOnce},
      {"start", "nuvo_efc2_1r", kSoundLoop},  // the scan begins
      {"halt", "nuvo_efc2_1r", 0},
      {"start", "rstop2", kSoundOnce},
  };
  EXPECT_EQ(g.io.events, expected);
  EXPECT_EQ(g.m.reach.ReachHot, 1);  // left for the lamps to clear
}

// The rising diagonal on 4 goes hot at the third 4; five hot cells, four of
// them giving another, then the stand on a blank and a scan to the even 4.
// Only the settling decisions sound, and no negative phase looks ahead.
TEST(CutInReach, HotCellsWithoutASettlingDecisionAreSilent) {
  ReachGame g;
  g.Stand(34, 0, kY4X5.t3, 1);
  g.ThirdPress();
  RunToHot(g, kY4X5);
  ASSERT_EQ(g.m.reach.FourCount, 3);
  // Row 1 refused; row 2 parity on the 4 refused; row 3 refused; row 4 on
  // an odd 1 in mode 1 goes on without a draw; row 5 (X is 5) stands.
  g.io.Script({0, 0, 0, 10, 0, 0, 0, 0});
  g.RunToRest();
  // The same sounds as a stand at the first hot cell: the hot loop starts
  // at going hot and at the scan, and only the stand and the scan's win halt
  // it and play "rstop2".
  EXPECT_EQ(g.io.events.size(), 9u);
  EXPECT_EQ(g.Count("start", "nuvo_efc2_1r"), 2);
  EXPECT_EQ(g.Count("halt", "nuvo_efc2_1r"), 2);
  EXPECT_EQ(g.Count("start", "rstop2"), 2);
  EXPECT_EQ(g.m.reach.SlowCells, 5);
  EXPECT_EQ(g.m.reach.FourCount, 3);
  EXPECT_EQ(g.io.DrawsLeft(), 0u);
  EXPECT_EQ(g.Reel2Index(), 4);
  EXPECT_EQ(g.m.state.BonusWonStage, 1);
}

TEST(CutInReach, CutInComesUpWithItsSlide) {
  ReachGame g;
  g.Stand(14, 0, kY3X4.t3, 1);
  g.m.display.CutInSlide = 55;
  g.ThirdPress();
  g.io.Script({2, 2, 2, 1});
  for (int i = 0; i < 3 * 24; ++i) g.Step();
  EXPECT_EQ(g.m.reach.CutInActive, 0);
  for (int i = 0; i < 24; ++i) g.Step();
  EXPECT_EQ(g.m.reach.CutInActive, 1);
  EXPECT_EQ(g.m.display.CutInSlide, 0);
}

// The standing phase checks 11 steps without moving; the scan's first check
// falls on the same cell, then it moves 30 px a step and checks every 4th.
TEST(CutInReach, StandingThenScanTiming) {
  ReachGame g;
  g.Stand(34, 0, kY3X4.t3, 1);
  g.ThirdPress();
  RunToHot(g, kY3X4);
  g.io.Script({0, 1});
  for (int i = 0; i < 120; ++i) g.Step();
  ASSERT_EQ(g.m.reach.SlideCursor, -2);
  const int offset = g.m.reels.ReelOffset[1];
  for (int i = 0; i < 10; ++i) g.Step();
  EXPECT_EQ(g.m.reach.SlideCursor, -2);
  EXPECT_EQ(g.m.reels.ReelOffset[1], offset);
  g.Step();
  EXPECT_EQ(g.m.reach.SlideCursor, -3);
  EXPECT_EQ(g.m.reach.ScanCount, 0);
  EXPECT_EQ(g.m.reels.ReelOffset[1], offset);
  g.Step();  // the scan's first step checks the same cell, then moves
  EXPECT_EQ(g.m.reels.ReelOffset[1], offset + 30);
  EXPECT_EQ(g.m.reach.ScanCount, 1);
  EXPECT_EQ(g.m.reach.SymbolPeriod, 9999);
}

}  // namespace
}  // namespace kirinuma::machine
