// Over many seeded games, from the reels' start through three presses: a
// miss never rests on a completed line and a hit always ends completed with
// the new mode's parity.
#include <gtest/gtest.h>

#include "machine/reach_internal.h"
#include "machine/stop_targets.h"
#include "reach_fixture.h"

namespace kirinuma::machine {
namespace {

// The five lines as cell positions of reels 1, 2 and 3.
constexpr int kLines[5][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 1, 2}, {2, 1, 0}};

struct Picture {
  const char* code[3];
};

Picture RestingPicture(const Machine& m) {
  Picture p;
  for (int reel = 0; reel < 3; ++reel)
    p.code[reel] = WindowCode(reel, m.reels.ReelOffset[reel] / 120);
  return p;
}

// The number of the completed lines' symbols, '0' when none completes.
std::string CompletedNumbers(const Picture& p) {
  std::string out;
  for (const auto& line : kLines) {
    const char a = p.code[0][line[0]];
    if (a != '0' && a == p.code[1][line[1]] && a == p.code[2][line[2]]) out += a;
  }
  return out;
}

// Plays one game's reels; returns the steps from the third press to the rest.
int PlayReels(ReachGame& g) {
  StartReels(g.m);
  for (int i = 0; i < 30; ++i) g.Step();
  PressStop(g.m);
  for (int i = 0; i < 25; ++i) g.Step();
  PressStop(g.m);
  for (int i = 0; i < 25; ++i) g.Step();
  EXPECT_EQ(g.m.reels.ReelsAtRest, 2);
  PressStop(g.m);
  return g.RunToRest(20000);
}

TEST(ReachOutcome, HitsCompleteWithTheModesParity) {
  const int patterns[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
  int longest = 0;
  for (int pattern : patterns) {
    for (int mode = 1; mode <= 4; ++mode) {
      for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(::testing::Message() << pattern << " mode " << mode << " seed " << seed);
        ReachGame g;
        g.io.UseSeed(seed * 7919 + pattern * 31 + mode);
        g.io.record_events = false;
        g.m.state.Mode = mode;
        g.m.state.StartMode = mode;
        g.m.state.ReachPattern = pattern;
        ChooseHitTargets(g.m, pattern, mode, g.io);
        const int steps = PlayReels(g);
        longest = std::max(longest, steps);
        ASSERT_EQ(g.m.reels.ReelsAtRest, 3);
        EXPECT_EQ(g.m.state.BonusWonStage, 1);
        for (int reel = 0; reel < 3; ++reel) ASSERT_EQ(g.m.reels.ReelOffset[reel] % 120, 0);
        const std::string done = CompletedNumbers(RestingPicture(g.m));
        ASSERT_FALSE(done.empty());
        bool right_parity = false;
        for (char c : done) right_parity |= ParityRight(mode, c);
        EXPECT_TRUE(right_parity) << done;
        if (g.m.state.DoubleReach == 0) {
          // A single reach completes its own column, after a revival too.
          const int p = g.m.state.ReachLine - 1;
          const Picture pic = RestingPicture(g.m);
          EXPECT_TRUE(pic.code[0][p] == pic.code[1][p] && pic.code[1][p] == pic.code[2][p]);
        }
      }
    }
  }
  EXPECT_LT(longest, 20000);
}

TEST(ReachOutcome, MissesNeverRestOnACompletedLine) {
  const int patterns[] = {1, 11, 12, 13, 14, 22, 23, 24};
  for (int pattern : patterns) {
    for (unsigned seed = 1; seed <= 120; ++seed) {
      SCOPED_TRACE(::testing::Message() << pattern << " seed " << seed);
      ReachGame g;
      g.io.UseSeed(seed * 104729 + pattern);
      g.io.record_events = false;
      g.m.state.Mode = 1 + seed % 4;
      g.m.state.ReachPattern = pattern;
      ChooseMissTargets(g.m, pattern, g.io);
      PlayReels(g);
      ASSERT_EQ(g.m.reels.ReelsAtRest, 3);
      EXPECT_EQ(g.m.state.BonusWonStage, 0);
      EXPECT_EQ(g.m.reach.RevivalActive, 0);
      EXPECT_EQ(g.m.reels.ReelOffset[1] % 120, 0);
      EXPECT_EQ(CompletedNumbers(RestingPicture(g.m)), "");
    }
  }
}

}  // namespace
}  // namespace kirinuma::machine
