/*
 * Checks the reel strips, the five symbol lines and the rules that draw stop targets for hits and
 * misses. LinesInReach reads the codes of reels 1 and 3 cell by cell and serves as the yardstick
 * for the strip counts, the line table and the seeded games. The target rules run on a ScriptedIo,
 * either with a fixed list of draws, where their order and number matter, or with a seed, where
 * only the resulting reach is checked.
 */
#include "machine/stop_targets.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/reel_strips.h"
#include "support/scripted_io.h"

namespace kirinuma::machine {
namespace {

using testing::ScriptedIo;

// These are reel indexes, not positions in a code: kMiddle is reel 2, while kCentre further down
// is a cell position.
constexpr int kTop = 0, kMiddle = 1, kBottom = 2;

struct Targets {
  int t1, t2, t3;
};
Targets TargetsOf(const Machine& m) {
  return {m.state.StopTarget[0], m.state.StopTarget[1], m.state.StopTarget[2]};
}

// Lines in reach with reels 1 and 3 at rest: bit 0..2 the columns, bit 3 the
// falling diagonal, bit 4 the rising diagonal.
int LinesInReach(int t1, int t3) {
  const char* a = WindowCode(kTop, t1);
  const char* c = WindowCode(kBottom, t3);
  int lines = 0;
  // Two blanks are equal as characters too, so a match counts only when the cell holds a number.
  for (int p = 0; p < 3; ++p)
    if (a[p] != '0' && a[p] == c[p]) lines |= 1 << p;
  if (a[0] != '0' && a[0] == c[2]) lines |= 1 << 3;
  if (a[2] != '0' && a[2] == c[0]) lines |= 1 << 4;
  return lines;
}

TEST(ReelStrips, EveryCodeIsACentredNumberOrTwoAroundABlank) {
  for (int reel = 0; reel < 3; ++reel) {
    for (int i = 0; i < kStopCount[reel]; ++i) {
      const char* code = WindowCode(reel, i);
      bool centred = code[0] == '0' && code[1] != '0' && code[2] == '0';
      bool pair = code[0] != '0' && code[1] == '0' && code[2] != '0';
      EXPECT_TRUE(centred || pair) << reel << " " << i << " " << code;
      // Consecutive codes move the strip by one cell.
      const char* next = WindowCode(reel, (i + 1) % kStopCount[reel]);
      // The modulo checks the join as well: reel 1's last stop shows 908, so its stop 0 must begin
      // with 0 and 8.
      EXPECT_EQ(next[0], code[1]);
      EXPECT_EQ(next[1], code[2]);
    }
  }
}

TEST(ReelStrips, EachNumberOncePerPositionAndFourTwiceOnTheMiddleReel) {
  for (int reel = 0; reel < 3; ++reel) {
    for (int p = 0; p < 3; ++p) {
      int count[10] = {};
      for (int i = 0; i < kStopCount[reel]; ++i) count[CellAt(reel, i, p) - '0']++;
      for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(count[n], reel == kMiddle && n == 4 ? 2 : 1) << reel << " " << p << " " << n;
    }
  }
}

TEST(ReelStrips, PairsOfTopAndBottomStopsPutTheExpectedLinesInReach) {
  int none = 0, left = 0, centre = 0, right = 0, diagonals = 0, other = 0;
  for (int t1 = 0; t1 < 18; ++t1) {
    for (int t3 = 0; t3 < 18; ++t3) {
      switch (LinesInReach(t1, t3)) {
        case 0:
          ++none;
          break;
        case 1:
          ++left;
          break;
        case 2:
          ++centre;
          break;
        case 4:
          ++right;
          break;
        // Both diagonals come together: 403 on reel 1 and 304 on reel 3 share the 4 one way and
        // the 3 the other, while no column matches.
        case 8 | 16:
          ++diagonals;
          break;
        default:
          ++other;
      }
    }
  }
  // The counts cover all 18 * 18 = 324 pairs: 288 + 4 * 9.
  EXPECT_EQ(none, 288);
  EXPECT_EQ(left, 9);
  EXPECT_EQ(centre, 9);
  EXPECT_EQ(right, 9);
  EXPECT_EQ(diagonals, 9);
  EXPECT_EQ(other, 0);
}

// The five lines, read through the table the rest of the game uses, put the
// same lines in reach as the cell-by-cell reading above, for every pair of
// reel-1 and reel-3 stops; the columns follow ReachLine's order.
TEST(SymbolLines, NameTheColumnsInReachLineOrderThenBothDiagonals) {
  for (int t1 = 0; t1 < 18; ++t1) {
    for (int t3 = 0; t3 < 18; ++t3) {
      int lines = 0;
      for (int k = 0; k < 5; ++k) {
        const SymbolLine& line = kSymbolLines[k];
        const char top = CellAt(kTop, t1, line.position[kTop]);
        if (top != '0' && top == CellAt(kBottom, t3, line.position[kBottom])) lines |= 1 << k;
      }
      EXPECT_EQ(lines, LinesInReach(t1, t3)) << t1 << " " << t3;
    }
  }
  // The loops above read reels 1 and 3 only, so the diagonals' cell on reel 2 needs its own check.
  for (const SymbolLine& diagonal : {FallingDiagonal, RisingDiagonal})
    EXPECT_EQ(diagonal.position[kMiddle], kCentre);
}

TEST(ChooseReachColumn, Boundaries) {
  // Draws run from 0 to 300, so column 1 takes 101 values and the other two 100 each.
  for (auto [r, column] : {std::pair{0, 1}, {100, 1}, {101, 2}, {200, 2}, {201, 3}, {300, 3}}) {
    ScriptedIo io{r};
    EXPECT_EQ(ChooseReachColumn(io), column) << r;
  }
}

// mode matters only for hits, as ChooseMissTargets takes none. draws is the whole script in the
// order it is asked for, re-draws coming after the first three targets.
struct TargetCase {
  const char* name;
  bool hit;
  int pattern, mode;
  std::vector<int> draws;
  Targets expected;
  int reach_line, double_reach;
};

void ApplyRule(const TargetCase& c, Machine& m, ScriptedIo& io) {
  for (int d : c.draws) io.Script({d});
  if (c.hit) {
    ChooseHitTargets(m, c.pattern, c.mode, io);
  } else {
    ChooseMissTargets(m, c.pattern, io);
  }
}

TEST(StopTargets, ScriptedCases) {
  // In the first case 150 picks column 2, and 3, 8, 0 are the first targets. Reel 1's stop 3 shows
  // 706 with a blank centre, so 4 replaces it and shows 060. Reel 3 is aligned to its own 060 at
  // stop 8. Reel 2's stop 8 is 060 as well and would complete the column, so 9 replaces it.
  const TargetCase cases[] = {
      {"worked miss 12: blank centre re-drawn, reel 3 aligned, reel 2 re-drawn",
       false,
       12,
       1,
       {150, 3, 8, 0, 4, 9},
       {4, 9, 8},
       2,
       0},
      {"worked hit 37 in mode 1: 15 refused, blank right refused",
       true,
       37,
       1,
       {15, 4, 2, 14, 9, 16, 5},
       {9, 5, 3},
       2,
       1},
      {"worked hit 33 in mode 3: parity draw asks for even",
       true,
       33,
       3,
       {250, 0, 5, 7, 9, 3},
       {3, 5, 7},
       3,
       0},
      {"mode-1 single reach keeps an even number; reel 2 avoids 809",
       true,
       30,
       1,
       {0, 1, 13, 0, 2},
       {1, 2, 13},
       1,
       0},
      {"mode 2 double reach accepts 109", true, 37, 2, {15, 0, 0}, {15, 0, 15}, 2, 1},
      {"double reach on 4 and 3: reel 2 refuses both 040",
       true,
       39,
       1,
       {9, 4, 0, 16, 7},
       {9, 7, 3},
       2,
       1},
      {"miss single centre on 5: reel 2 refuses 050",
       false,
       13,
       1,
       {150, 6, 6, 0, 1},
       {6, 1, 6},
       2,
       0},
      {"miss double reach accepts 109 in mode 1", false, 11, 1, {15, 3, 0}, {15, 3, 15}, 2, 1},
      {"no reach, 080: reel 3 refuses 080", false, 0, 1, {0, 12, 12, 12, 11}, {0, 12, 11}, 0, 0},
      {"no reach, 807: reel 3 refuses 607, 708 and 809",
       false,
       0,
       1,
       {1, 0, 9, 11, 13, 10},
       {1, 0, 10},
       0,
       0},
  };
  for (const TargetCase& c : cases) {
    ScriptedIo io;
    Machine m;
    // Starting from values other than zero shows that the rules reset these counters and, for a
    // single reach or none, DoubleReach.
    m.reach.SlowCells = m.reach.ReachEscalation = m.reach.PlainReachCount = m.reach.FourCount = 5;
    m.state.DoubleReach = 1;
    ApplyRule(c, m, io);
    Targets t = TargetsOf(m);
    EXPECT_EQ(t.t1, c.expected.t1) << c.name;
    EXPECT_EQ(t.t2, c.expected.t2) << c.name;
    EXPECT_EQ(t.t3, c.expected.t3) << c.name;
    EXPECT_EQ(m.state.ReachLine, c.reach_line) << c.name;
    EXPECT_EQ(m.state.DoubleReach, c.double_reach) << c.name;
    EXPECT_EQ(io.DrawsLeft(), 0u) << c.name;
    EXPECT_EQ(
        m.reach.SlowCells + m.reach.ReachEscalation + m.reach.PlainReachCount + m.reach.FourCount,
        0)
        << c.name;
  }
}

TEST(StopTargets, ParityDrawComesAfterTheTargetsAndOnlyForSingleReachesInHigherModes) {
  {
    ScriptedIo io{0, 7, 0, 8, 0};  // column, t1 "504", t2, t3, parity: odd
    Machine m;
    ChooseHitTargets(m, 30, 2, io);
    // A stop request is the largest index allowed: 17, 19 and 17 for strips of 18, 20 and 18
    // stops.
    EXPECT_EQ(io.Requested(), (std::vector<int>{300, 17, 19, 17, 10}));
  }
  {
    ScriptedIo io{9, 0, 3};
    Machine m;
    ChooseHitTargets(m, 37, 4, io);
    // A double reach asks for neither a column nor a parity.
    EXPECT_EQ(io.Requested(), (std::vector<int>{17, 19, 17}));
  }
}

// Whatever the draws, each rule leaves exactly the lines of its pattern in
// reach, and reel 2's target never completes the line that must stay open.
TEST(StopTargets, SeededGamesAlwaysGiveThePatternsReach) {
  struct Case {
    bool hit;
    int pattern, mode;
  };
  const Case cases[] = {{false, 0, 1},  {false, 1, 1},  {false, 11, 2}, {false, 12, 1},
                        {false, 13, 3}, {false, 14, 4}, {false, 22, 1}, {false, 24, 2},
                        {true, 30, 1},  {true, 31, 2},  {true, 32, 3},  {true, 33, 4},
                        {true, 35, 1},  {true, 36, 2},  {true, 37, 1},  {true, 38, 3},
                        {true, 39, 4}};
  for (const Case& c : cases) {
    ScriptedIo io;
    // A fixed seed for each case keeps a failure repeatable, and one generator runs on through the
    // 400 games so that they differ.
    io.UseSeed(1234 + c.pattern * 10 + c.mode);
    for (int game = 0; game < 400; ++game) {
      Machine m;
      if (c.hit) {
        ChooseHitTargets(m, c.pattern, c.mode, io);
      } else {
        ChooseMissTargets(m, c.pattern, io);
      }
      Targets t = TargetsOf(m);
      int lines = LinesInReach(t.t1, t.t3);
      const char* middle = WindowCode(kMiddle, t.t2);
      if (c.pattern == 0) {
        ASSERT_EQ(lines, 0) << c.pattern;
      } else if (m.state.DoubleReach) {
        ASSERT_EQ(lines, 8 | 16) << c.pattern;
        // The falling diagonal joins reel 1's left cell to reel 2's centre, so 403 on reel 1 rules
        // out 040 on reel 2.
        ASSERT_NE(middle[1], CellAt(kTop, t.t1, 0)) << "falling diagonal completed";
        if (c.hit && c.mode == 1) {
          // Stop 15 shows 109, the one pair on reel 1 without an even number, which mode 1
          // refuses.
          ASSERT_NE(t.t1, 15);
        }
      } else {
        const int p = m.state.ReachLine - 1;
        ASSERT_EQ(lines, 1 << p) << c.pattern;
        const char n = CellAt(kTop, t.t1, p);
        ASSERT_NE(middle[p], n) << "column completed";
        if (c.hit && c.mode == 1) {
          ASSERT_EQ((n - '0') % 2, 0) << "mode 1 wants even";
        }
      }
    }
  }
}

TEST(PlaceReelsAtStart, EachReelRestsOnADrawnStop) {
  ScriptedIo io{17, 19, 3};
  Machine m;
  PlaceReelsAtStart(m, io);
  // One stop is 120 units: 17 * 120 = 2040, 19 * 120 = 2280 and 3 * 120 = 360.
  EXPECT_EQ(m.reels.ReelOffset[0], 2040);
  EXPECT_EQ(m.reels.ReelOffset[1], 2280);
  EXPECT_EQ(m.reels.ReelOffset[2], 360);
  EXPECT_EQ(io.Requested(), (std::vector<int>{17, 19, 17}));
  // Placing the reels leaves the targets alone: reel 1 rests on stop 17, yet its target stays 0.
  EXPECT_EQ(m.state.StopTarget[0], 0);
}

}  // namespace
}  // namespace kirinuma::machine
