// The revival's 150 steps and where they leave the three reels.
#include "machine/revival.h"

#include <gtest/gtest.h>

#include <string>

#include "reach_fixture.h"

namespace kirinuma::machine {
namespace {

struct RevivalCase {
  int line;
  std::vector<int> draw;  // line 1 only
  int rest[3];
  const char* codes[3];
};

// Starts the revival as a landing reach does, from reel offsets anywhere, and
// runs that landing step's revival step.
void Land(ReachGame& g, int line, int o1, int o2, int o3) {
  g.Stand(30, line, 0, 2);
  g.m.reels.StopPresses = 3;
  g.m.reels.ReelOffset[0] = o1;
  g.m.reels.ReelOffset[1] = o2;
  g.m.reels.ReelOffset[2] = o3;
  g.m.reach.RevivalActive = 1;
  g.m.reach.RevivalStep = 0;
  // This call is already step 1, so callers count on from 1.
  StepRevival(g.m, g.io);
}

TEST(Revival, RestsOnTheTableWhateverTheStart) {
  const RevivalCase cases[] = {
      {1, {0}, {3, 11, 11}, {"706", "708", "708"}},  {1, {1}, {7, 7, 7}, {"504", "506", "506"}},
      {1, {2}, {11, 3, 3}, {"302", "304", "304"}},   {1, {3}, {15, 19, 17}, {"109", "102", "102"}},
      {1, {4}, {17, 15, 15}, {"908", "904", "901"}}, {2, {}, {16, 14, 14}, {"090", "090", "090"}},
      {3, {}, {15, 13, 13}, {"109", "809", "809"}},
  };
  // The starts include offsets between stops and close to a strip's end. Reel 2 from 2395 wraps
  // early: three moves of 2 give 2401, which is 1 on a strip of 2400.
  const int starts[][3] = {{0, 0, 0}, {2040, 2395, 7}, {1234, 1, 2159}};
  for (const RevivalCase& c : cases) {
    for (const auto& start : starts) {
      SCOPED_TRACE(c.line * 10 + (c.draw.empty() ? 9 : c.draw[0]));
      ReachGame g;
      Land(g, c.line, start[0], start[1], start[2]);
      for (int d : c.draw) g.io.Script({d});
      int steps = 1;
      // The bound turns a revival that never comes to rest into a failed step count instead of an
      // endless loop.
      while (g.m.reels.ReelsAtRest < 3 && steps < 1000) {
        EXPECT_EQ(g.m.state.BonusWonStage, 0);
        g.Step();
        ++steps;
        for (int reel = 0; reel < 3; ++reel) {
          ASSERT_GE(g.m.reels.ReelOffset[reel], 0);
          ASSERT_LT(g.m.reels.ReelOffset[reel], kStripLength[reel]);
        }
      }
      EXPECT_EQ(steps, kRevivalSteps);
      EXPECT_EQ(g.m.state.BonusWonStage, 1);
      EXPECT_EQ(g.m.reach.RevivalStep, -1);
      EXPECT_EQ(g.m.reach.RevivalActive, 1);
      EXPECT_EQ(g.io.DrawsLeft(), 0u);
      for (int reel = 0; reel < 3; ++reel) {
        EXPECT_EQ(g.m.reels.ReelOffset[reel], c.rest[reel] * 120) << reel;
        EXPECT_STREQ(WindowCode(reel, c.rest[reel]), c.codes[reel]) << reel;
      }
      // The triple stands on the reach column; no other line completes.
      const int p = c.line - 1;
      const char n = c.codes[0][p];
      EXPECT_EQ(c.codes[1][p], n);
      EXPECT_EQ(c.codes[2][p], n);
      EXPECT_NE(n, '0');
      EXPECT_TRUE(n == '1' || n == '3' || n == '5' || n == '7' || n == '9');
      for (int q = 0; q < 3; ++q) {
        if (q == p || c.codes[0][q] == '0') continue;
        EXPECT_FALSE(c.codes[0][q] == c.codes[1][q] && c.codes[1][q] == c.codes[2][q]);
      }
      EXPECT_FALSE(c.codes[0][0] != '0' && c.codes[0][0] == c.codes[1][1] &&
                   c.codes[1][1] == c.codes[2][2]);
      EXPECT_FALSE(c.codes[0][2] != '0' && c.codes[0][2] == c.codes[1][1] &&
                   c.codes[1][1] == c.codes[2][0]);
    }
  }
}

// Records the speed after each step, so that speeds[n - 1] belongs to step n.
TEST(Revival, SpeedsSoundAndTheDrawAtStepHundred) {
  ReachGame g;
  Land(g, 1, 0, 0, 0);
  EXPECT_EQ(g.m.reach.RevivalStep, 1);
  EXPECT_EQ(g.m.reach.RevivalSpeed, 2);
  EXPECT_EQ(g.Count("start", "efc_01"), 1);
  EXPECT_TRUE(g.io.Requested().empty());
  std::vector<int> speeds = {2};
  for (int n = 2; n <= 99; ++n) {
    g.Step();
    speeds.push_back(g.m.reach.RevivalSpeed);
  }
  EXPECT_TRUE(g.io.Requested().empty());  // line 1 has not drawn yet
  // By the end of step 99 the reels moved by the speeds of steps 1 to 98.
  EXPECT_EQ(g.m.reels.ReelOffset[1], (20 * 2 + 30 * 5 + 48 * 120) % 2400);
  g.io.Script({2});
  g.Step();
  EXPECT_EQ(g.io.Requested(), std::vector<int>{4});
  // Step 100 places the reels instead of moving them on: the speeds of steps 1 to 99 add up to
  // 6070, which would put reel 2 at 6070 % 2400 = 1270, not 240. Draw 2 rests on stops 11, 3 and
  // 3, and each reel now stands one stop short: 1320 - 120 = 1200 and 360 - 120 = 240.
  EXPECT_EQ(g.m.reels.ReelOffset[0], 1200);
  EXPECT_EQ(g.m.reels.ReelOffset[1], 240);
  EXPECT_EQ(g.m.reels.ReelOffset[2], 240);
  speeds.push_back(g.m.reach.RevivalSpeed);
  while (g.m.reels.ReelsAtRest < 3) {
    g.Step();
    speeds.push_back(g.m.reach.RevivalSpeed);
  }
  // The loop below reads up to speeds[149], so a shorter run must stop here.
  ASSERT_EQ(speeds.size(), 150u);
  for (int n = 1; n <= 150; ++n) {
    // The 24 steps at 5, from 100 to 123, cover exactly the one stop left, 24 * 5 = 120; the reels
    // then stand still until step 150 ends the revival.
    const int want = n <= 20 ? 2 : n <= 50 ? 5 : n <= 99 ? 120 : n <= 123 ? 5 : 0;
    EXPECT_EQ(speeds[n - 1], want) << n;
  }
  EXPECT_EQ(g.Count("start", "efc_01"), 1);
  EXPECT_EQ(g.io.events.size(), 1u);  // no sound at the end

  // Ended: nothing moves or counts any more.
  const int offsets[3] = {g.m.reels.ReelOffset[0], g.m.reels.ReelOffset[1],
                          g.m.reels.ReelOffset[2]};
  for (int i = 0; i < 10; ++i) g.Step();
  EXPECT_EQ(g.m.reach.RevivalStep, -1);
  EXPECT_EQ(g.m.reels.ReelsAtRest, 3);
  for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(g.m.reels.ReelOffset[reel], offsets[reel]);
}

TEST(Revival, IdleUnlessStarted) {
  Machine m;
  testing::ScriptedIo io;
  StepRevival(m, io);
  EXPECT_EQ(m.reach.RevivalStep, 0);
  EXPECT_TRUE(io.events.empty());
  // This is the state a finished revival leaves behind: still active, with step -1. Stepping it
  // again must not flag another win.
  m.reach.RevivalActive = 1;
  m.reach.RevivalStep = -1;
  StepRevival(m, io);
  EXPECT_EQ(m.reach.RevivalStep, -1);
  EXPECT_EQ(m.state.BonusWonStage, 0);
}

}  // namespace
}  // namespace kirinuma::machine
