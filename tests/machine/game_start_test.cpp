/*
 * Checks how a game starts: the lotteries that pick a pattern for a hit or a miss, the start step
 * that runs them, and the pause between two starts. ScriptedIo supplies draws, clock and sound,
 * and hands out draws in scripted order, so a case also fixes the order in which the lotteries
 * ask. StartGame writes its results into the Machine it is given, and the tests compare that state
 * with what the io recorded. A normal game with RemainingRt at 0 is a hit and one above 0 a miss,
 * while a big game bypasses the lotteries.
 */
#include "machine/game_start.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_io.h"

namespace kirinuma::machine {
namespace {

using testing::ScriptedIo;
using testing::SoundEvent;

// A machine whose lever animation has just ended.
Machine ReadyToStart(int setting, int mode, int remaining_rt) {
  // StartGame needs both lever values, the pending flag and frame 5. Mode and StartMode begin
  // equal, so a test can see which of them a hit changes.
  Machine m;
  m.state.Setting = setting;
  m.state.Mode = mode;
  m.state.StartMode = mode;
  m.state.RemainingRt = remaining_rt;
  m.lever.StartPending = 1;
  m.lever.LeverFrame = 5;
  return m;
}

TEST(ChooseHitPattern, Boundaries) {
  struct Case {
    int mode;
    std::vector<int> draws;
    int pattern;
  };
  // In modes 1 and 2 one draw decides. In modes 3 and 4 a second draw can override it: 50 gives
  // 38, 51 and 100 give 39, and above 100 the first draw's pattern stands, so 86 then 1000 gives
  // 31.
  const Case cases[] = {
      {1, {50}, 30},      {1, {51}, 31},       {2, {100}, 31},       {1, {101}, 32},
      {2, {300}, 33},     {1, {301}, 35},      {1, {700}, 36},       {2, {701}, 37},
      {1, {998}, 37},     {1, {999}, 38},      {2, {1000}, 39},      {3, {0, 50}, 38},
      {4, {700, 51}, 39}, {3, {999, 100}, 39}, {4, {1000, 101}, 39}, {3, {86, 1000}, 31},
  };
  for (const Case& c : cases) {
    ScriptedIo io;
    for (int d : c.draws) io.Script({d});
    EXPECT_EQ(ChooseHitPattern(c.mode, io), c.pattern) << "mode " << c.mode << " " << c.draws[0];
    // A leftover draw would mean the lottery asked fewer times than the case expects, for example
    // by skipping the second draw of mode 3.
    EXPECT_EQ(io.DrawsLeft(), 0u);
  }
}

TEST(ChooseMissPattern, BoundariesByMode) {
  struct Case {
    int mode;
    std::vector<int> draws;
    int pattern;
  };
  // The limits shift with the mode: 931 gives pattern 1 in mode 1, but 921 already gives 11 in
  // mode 2. Near the top a second draw picks between 22 and 24, from 999 in mode 1 and from 991 in
  // mode 3; 100 gives 22 and 101 gives 24.
  const Case cases[] = {
      {1, {930}, 0},        {1, {931}, 1},  {1, {947}, 1},  {1, {948}, 11}, {1, {982}, 11},
      {1, {983}, 12},       {1, {988}, 13}, {1, {993}, 14}, {1, {998}, 14}, {1, {999, 100}, 22},
      {1, {1000, 101}, 24}, {2, {920}, 0},  {2, {921}, 11}, {3, {925}, 11}, {3, {926}, 12},
      {4, {946}, 13},       {4, {965}, 13}, {2, {966}, 14}, {2, {990}, 14}, {3, {991, 0}, 22},
      {4, {1000, 300}, 24},
  };
  for (const Case& c : cases) {
    ScriptedIo io;
    for (int d : c.draws) io.Script({d});
    EXPECT_EQ(ChooseMissPattern(c.mode, io), c.pattern) << "mode " << c.mode << " " << c.draws[0];
    EXPECT_EQ(io.DrawsLeft(), 0u);
  }
}

TEST(ChooseMissPattern, PatternOneNeverOccursInHigherModes) {
  for (int mode = 2; mode <= 4; ++mode) {
    for (int r = 0; r <= 1000; ++r) {
      // The 0 serves those values of r that lead to a second draw. For the others it stays unread,
      // so the leftover draws are not checked here.
      ScriptedIo io{r, 0};
      EXPECT_NE(ChooseMissPattern(mode, io), 1);
    }
  }
}

TEST(StartGame, DoesNothingUntilTheLeverAnimationHasEnded) {
  ScriptedIo io;
  Machine m = ReadyToStart(3, 1, 5);
  m.lever.LeverFrame = 4;
  StartGame(m, io);
  // Now the frame is reached but no start is pending, so each of the two conditions is tried
  // alone.
  m.lever.LeverFrame = 5;
  m.lever.StartPending = 0;
  StartGame(m, io);
  EXPECT_EQ(m.reels.ReelsSpinning, 0);
  EXPECT_TRUE(io.Requested().empty());
  EXPECT_TRUE(io.events.empty());
}

TEST(StartGame, WorkedExampleMiss) {
  // 137: 3 medals; 582: no reach; then the no-reach targets 0 ("080"), 5, 0 ("020").
  ScriptedIo io{137, 582, 0, 5, 0};
  Machine m = ReadyToStart(3, 1, 5);
  // Leftovers of an earlier game, set nonzero so that the checks below prove StartGame clears
  // them.
  m.reach.ReachHot = 1;
  m.reach.RevivalActive = 1;
  m.display.RouletteDigit = 7;
  m.state.LampHint = 2;
  StartGame(m, io);
  EXPECT_EQ(m.state.GamePayout, 3);
  EXPECT_EQ(m.state.ReachPattern, 0);
  // Starting a missed game leaves the countdown as it was.
  EXPECT_EQ(m.state.RemainingRt, 5);
  EXPECT_EQ(m.state.Mode, 1);
  EXPECT_EQ(m.state.StopTarget[0], 0);
  EXPECT_EQ(m.state.StopTarget[1], 5);
  EXPECT_EQ(m.state.StopTarget[2], 0);
  EXPECT_EQ(m.state.TotalGames, 1);
  EXPECT_EQ(m.state.GamesSinceBig, 1);
  EXPECT_EQ(m.state.BigRound, 1);
  EXPECT_EQ(m.state.PaidCount, 0);
  EXPECT_EQ(m.state.LampHint, 0);
  EXPECT_EQ(m.reach.ReachHot, 0);
  EXPECT_EQ(m.reach.RevivalActive, 0);
  EXPECT_EQ(m.display.RouletteDigit, 0);
  EXPECT_EQ(m.lever.StartPending, 0);
  EXPECT_EQ(m.reels.ReelsSpinning, 1);
  EXPECT_EQ(m.reels.SpinUp, 1);
  EXPECT_EQ(m.lever.StopButtonArming, 1);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{{"start", "nuvo_rot", kSoundLoop}}));
  EXPECT_EQ(io.DrawsLeft(), 0u);
}

TEST(StartGame, WorkedExampleHitStayingInModeOne) {
  // 978: 0 medals; 883: mode 1; 926 and 5: countdown 6; 86: pattern 31;
  // then a centre reach on 6: column 150, t1 4 ("060"), t2 0, t3 8 ("060").
  ScriptedIo io{978, 883, 926, 5, 86, 150, 4, 0, 8};
  // The countdown of 0 makes this game the hit, so mode, countdown and pattern are drawn anew.
  Machine m = ReadyToStart(3, 1, 0);
  StartGame(m, io);
  EXPECT_EQ(m.state.GamePayout, 0);
  EXPECT_EQ(m.state.Mode, 1);
  EXPECT_EQ(m.state.RemainingRt, 6);
  EXPECT_EQ(m.state.ReachPattern, 31);
  EXPECT_EQ(m.state.ReachLine, 2);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{{"start", "nuvo_rot", kSoundLoop}}));
  // The upper bounds pin the order: payout, next mode, the two countdown draws, hit pattern, then
  // the reach's targets. Swapping two lotteries would feed a draw to the wrong one.
  EXPECT_EQ(io.Requested(), (std::vector<int>{1000, 1000, 10000, 31, 1000, 300, 17, 19, 17}));
}

TEST(StartGame, WorkedExampleHitInModeThree) {
  // 637: 3 medals; 261: mode 3; 5000 and 0: countdown 1; 860 then 476:
  // pattern 37; then the double reach 9 ("403"), 5, 3.
  ScriptedIo io{637, 261, 5000, 0, 860, 476, 9, 5, 3};
  Machine m = ReadyToStart(7, 3, 0);
  StartGame(m, io);
  EXPECT_EQ(m.state.GamePayout, 3);
  EXPECT_EQ(m.state.Mode, 3);
  EXPECT_EQ(m.state.StartMode, 3);
  EXPECT_EQ(m.state.RemainingRt, 1);
  EXPECT_EQ(m.state.ReachPattern, 37);
  EXPECT_EQ(m.state.DoubleReach, 1);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{{"start", "nuvo_rot2", kSoundLoop}}));
  EXPECT_EQ(io.DrawsLeft(), 0u);
}

TEST(StartGame, HitPaysWithTheOldModeAndSpinsWithIt) {
  // From mode 1 to mode 2: the payout (20 gives 15 in mode 1, 3 in mode 2)
  // and the spin sound follow the old mode; the countdown the new one.
  ScriptedIo io{20, 0, 0, 7, 50, 0, 7, 0, 0, 0};
  Machine m = ReadyToStart(1, 1, 0);
  StartGame(m, io);
  EXPECT_EQ(m.state.GamePayout, 15);
  EXPECT_EQ(m.state.Mode, 2);
  EXPECT_EQ(m.state.StartMode, 1);
  EXPECT_EQ(m.state.RemainingRt, 8);
  EXPECT_EQ(m.state.ReachPattern, 30);
  EXPECT_EQ(io.events.front().key, "nuvo_rot");
}

TEST(StartGame, BigGameDrawsNothingAndStopsOnTheHitsTargets) {
  // Nothing is scripted, since a big game sets its payout of 15 and keeps its stop targets without
  // a draw.
  ScriptedIo io;
  Machine m = ReadyToStart(4, 2, 7);
  m.state.BigState = 1;
  m.state.BigRound = 3;
  m.state.RoundGame = 1;
  m.state.TotalGames = 10;
  m.state.GamesSinceBig = 4;
  m.state.ReachPattern = 33;
  m.state.ReachLine = 3;
  m.state.DoubleReach = 1;
  m.state.StopTarget[0] = 3, m.state.StopTarget[1] = 5, m.state.StopTarget[2] = 7;
  StartGame(m, io);
  EXPECT_TRUE(io.Requested().empty());
  EXPECT_TRUE(io.events.empty());
  EXPECT_EQ(m.state.GamePayout, 15);
  EXPECT_EQ(m.state.ReachPattern, 0);
  EXPECT_EQ(m.state.ReachLine, 0);
  // DoubleReach and the stop targets outlive the cleared pattern and line, because the big game's
  // reels stop on them again.
  EXPECT_EQ(m.state.DoubleReach, 1);
  EXPECT_EQ(m.state.StopTarget[1], 5);
  EXPECT_EQ(m.state.Mode, 2);
  EXPECT_EQ(m.state.RemainingRt, 7);
  // Big games advance RoundGame, here from 1 to 2, and leave the normal game counters alone.
  EXPECT_EQ(m.state.TotalGames, 10);
  EXPECT_EQ(m.state.GamesSinceBig, 4);
  EXPECT_EQ(m.state.RoundGame, 2);
  EXPECT_EQ(m.reels.ReelsSpinning, 1);
  // 0:00:00 stands for no start yet, so a nonzero sum shows that a big game records its start time
  // too.
  EXPECT_NE(
      m.state.LastStartTime.hour + m.state.LastStartTime.minute + m.state.LastStartTime.second, 0);
}

// `last` is the previous start, `now` the clock when GameWait is called, and `recorded` the start
// time stored once the wait is over.
struct WaitCase {
  const char* name;
  ClockTime last;
  ClockTime now;
  int wait_ms;
  ClockTime recorded;
};

TEST(GameWait, StartsAtLeastThreeSecondsApart) {
  // The wait is 3 seconds less the time elapsed since the last start. From 23:59:59 to 0:00:01 two
  // seconds have passed, so 1000 ms remain. A clock that went backwards causes no wait, and a last
  // start of 0:00:00 counts as none.
  const WaitCase cases[] = {
      {"first start", {0, 0, 0}, {10, 20, 31}, 0, {10, 20, 31}},
      {"one second later", {10, 20, 30}, {10, 20, 31}, 2000, {10, 20, 33}},
      {"same second", {10, 20, 30}, {10, 20, 30}, 3000, {10, 20, 33}},
      {"three seconds later", {10, 20, 30}, {10, 20, 33}, 0, {10, 20, 33}},
      {"a later minute", {10, 20, 30}, {10, 21, 0}, 0, {10, 21, 0}},
      {"across the minute", {10, 20, 58}, {10, 20, 59}, 2000, {10, 21, 1}},
      {"into the next minute", {10, 20, 58}, {10, 21, 0}, 1000, {10, 21, 1}},
      {"across the hour", {10, 59, 58}, {11, 0, 0}, 1000, {11, 0, 1}},
      {"an hour later", {10, 20, 30}, {11, 5, 10}, 0, {11, 5, 10}},
      {"across midnight", {23, 59, 59}, {0, 0, 1}, 1000, {0, 0, 2}},
      {"clock set back", {10, 20, 30}, {10, 20, 29}, 0, {10, 20, 29}},
      {"midnight start counts as none", {0, 0, 0}, {0, 0, 1}, 0, {0, 0, 1}},
  };
  for (const WaitCase& c : cases) {
    ScriptedIo io;
    // This clock must move on with the sleeps, or the time read again while waiting would never
    // reach the third second.
    io.SetLocalTime(c.now.hour, c.now.minute, c.now.second);
    Machine m;
    m.state.LastStartTime = c.last;
    GameWait(m, io);
    EXPECT_EQ(io.SleptMilliseconds(), c.wait_ms) << c.name;
    EXPECT_EQ(m.state.LastStartTime.hour, c.recorded.hour) << c.name;
    EXPECT_EQ(m.state.LastStartTime.minute, c.recorded.minute) << c.name;
    EXPECT_EQ(m.state.LastStartTime.second, c.recorded.second) << c.name;
    // Waiting re-reads the time once per millisecond's pause.
    EXPECT_EQ(io.LocalTimeReads(), 1 + c.wait_ms) << c.name;
  }
}

}  // namespace
}  // namespace kirinuma::machine
