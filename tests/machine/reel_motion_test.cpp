#include "machine/reel_motion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "machine/reach.h"
#include "machine/reel_strips.h"
#include "support/scripted_io.h"

namespace kirinuma::machine {
namespace {

using testing::ScriptedIo;
using testing::SoundEvent;

void RunSteps(Machine& m, ScriptedIo& io, int steps) {
  for (int i = 0; i < steps; ++i) StepReels(m, io);
}

int CountStarts(const ScriptedIo& io, const char* key) {
  return static_cast<int>(
      std::count_if(io.events.begin(), io.events.end(),
                    [&](const SoundEvent& e) { return e.op == "start" && e.key == key; }));
}

// Reels started and run past the spin-up, at full speed.
Machine SpinningMachine(ScriptedIo& io) {
  Machine m;
  StartReels(m);
  RunSteps(m, io, 30);
  return m;
}

TEST(WrapReelOffset, KeepsTheOffsetInsideTheStripBothWays) {
  struct Case {
    int offset, length, wrapped;
  } cases[] = {
      {0, 2160, 0},    {2159, 2160, 2159},  {2160, 2160, 0},  {2165, 2160, 5},
      {2400, 2400, 0}, {2399, 2400, 2399},  {-1, 2160, 2159}, {-5, 2400, 2395},
      {4807, 2400, 7}, {-2401, 2400, 2399},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapReelOffset(c.offset, c.length), c.wrapped) << c.offset << " on " << c.length;
  }
}

TEST(StopSlideStart, StartsTwoSymbolsBeforeTheTarget) {
  struct Case {
    int target, stop_count, start;
  } cases[] = {
      {0, 18, 1920}, {1, 18, 2040}, {2, 18, 0}, {17, 18, 1800},
      {0, 20, 2160}, {1, 20, 2280}, {2, 20, 0}, {19, 20, 2040},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StopSlideStart(c.target, c.stop_count), c.start)
        << "target " << c.target << " of " << c.stop_count;
  }
}

TEST(StartReels, ArmsTheKeysAndLeavesTheOffsets) {
  Machine m;
  m.reels.ReelOffset[0] = 360;
  m.reels.ReelOffset[1] = 2280;
  m.reels.ReelsAtRest = 3;
  m.reels.StopPresses = 3;
  m.reels.PhaseSteps = 17;
  StartReels(m);
  EXPECT_EQ(m.reels.ReelsSpinning, 1);
  EXPECT_EQ(m.reels.SpinUp, 1);
  EXPECT_EQ(m.reels.ReelsAtRest, 0);
  EXPECT_EQ(m.reels.StopPresses, 0);
  EXPECT_EQ(m.reels.PhaseSteps, 0);
  EXPECT_EQ(m.lever.StopButtonArming, 1);
  for (int ready : m.lever.StopKeyReady) EXPECT_EQ(ready, 1);
  EXPECT_EQ(m.reels.ReelOffset[0], 360);
  EXPECT_EQ(m.reels.ReelOffset[1], 2280);
}

TEST(StepReels, SpinUpTakes16StepsAnd80PixelsThenFullSpeed) {
  ScriptedIo io;
  Machine m;
  m.reels.ReelOffset[0] = 2100;  // passes the end of the strip during the spin-up
  m.reels.ReelOffset[1] = 1200;
  m.reels.ReelOffset[2] = 0;
  StartReels(m);
  RunSteps(m, io, 15);
  EXPECT_EQ(m.reels.SpinUp, 1);
  RunSteps(m, io, 1);
  EXPECT_EQ(m.reels.SpinUp, 0);
  EXPECT_EQ(m.reels.PhaseSteps, 48);
  EXPECT_EQ(m.reels.ReelOffset[0], 20);
  EXPECT_EQ(m.reels.ReelOffset[1], 1280);
  EXPECT_EQ(m.reels.ReelOffset[2], 80);
  RunSteps(m, io, 1);
  EXPECT_EQ(m.reels.ReelOffset[0], 80);
  EXPECT_EQ(m.reels.ReelOffset[1], 1340);
  EXPECT_EQ(m.reels.ReelOffset[2], 140);
  EXPECT_TRUE(io.events.empty());
}

TEST(StepReels, FullTurnTakes36StepsOnTheOuterReelsAnd40OnTheMiddle) {
  ScriptedIo io;
  Machine m = SpinningMachine(io);
  const Machine before = m;
  RunSteps(m, io, 36);
  EXPECT_EQ(m.reels.ReelOffset[0], before.reels.ReelOffset[0]);
  EXPECT_EQ(m.reels.ReelOffset[2], before.reels.ReelOffset[2]);
  EXPECT_NE(m.reels.ReelOffset[1], before.reels.ReelOffset[1]);
  RunSteps(m, io, 4);
  EXPECT_EQ(m.reels.ReelOffset[1], before.reels.ReelOffset[1]);
}

TEST(StepReels, DoesNothingWhileTheReelsAreIdle) {
  ScriptedIo io;
  Machine m;
  m.reels.ReelOffset[0] = 480;
  m.reels.SpinUp = 1;
  RunSteps(m, io, 10);
  EXPECT_EQ(m.reels.ReelOffset[0], 480);
  EXPECT_EQ(m.reels.PhaseSteps, 0);
}

// One whole game without a reach: the stop slides start where they must and
// each reel rests on its target in the 24th step after its press.
TEST(StepReels, StopSlidesRestOnTheirTargets) {
  struct Case {
    int target1, target2, target3;
    int start1, start2, start3;
  } cases[] = {
      {2, 0, 2, 0, 2160, 0},
      {0, 19, 0, 1920, 2040, 1920},
      {1, 1, 1, 2040, 2280, 2040},
      {17, 2, 9, 1800, 0, 840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "targets " << c.target1 << " " << c.target2 << " " << c.target3);
    ScriptedIo io;
    Machine m = SpinningMachine(io);
    m.state.StopTarget[0] = c.target1;
    m.state.StopTarget[1] = c.target2;
    m.state.StopTarget[2] = c.target3;

    PressStop(m);
    EXPECT_EQ(m.reels.ReelOffset[0], c.start1);
    RunSteps(m, io, 23);
    EXPECT_EQ(m.reels.ReelsAtRest, 0);
    RunSteps(m, io, 1);
    EXPECT_EQ(m.reels.ReelsAtRest, 1);
    EXPECT_EQ(m.reels.ReelOffset[0], c.target1 * 120);
    RunSteps(m, io, 1);  // the lock holds the next press for a 25th step

    PressStop(m);
    EXPECT_EQ(m.reels.ReelOffset[2], c.start3);
    RunSteps(m, io, 24);
    EXPECT_EQ(m.reels.ReelsAtRest, 2);
    EXPECT_EQ(m.reels.ReelOffset[2], c.target3 * 120);
    RunSteps(m, io, 1);
    EXPECT_EQ(CountStarts(io, "rstop2"), 0);

    PressStop(m);
    EXPECT_EQ(m.reels.ReelOffset[1], c.start2);
    RunSteps(m, io, 23);
    EXPECT_EQ(m.reels.ReelsAtRest, 2);
    EXPECT_EQ(CountStarts(io, "rstop2"), 0);
    RunSteps(m, io, 1);
    EXPECT_EQ(m.reels.ReelsAtRest, 3);
    EXPECT_EQ(m.reels.ReelOffset[1], c.target2 * 120);
    ASSERT_EQ(io.events.size(), 1u);
    EXPECT_EQ(io.events[0], (SoundEvent{"start", "rstop2", kSoundOnce}));

    // At rest nothing moves, and the game's end is left to the next frame.
    RunSteps(m, io, 50);
    EXPECT_EQ(m.reels.ReelOffset[0], c.target1 * 120);
    EXPECT_EQ(m.reels.ReelOffset[1], c.target2 * 120);
    EXPECT_EQ(m.reels.ReelOffset[2], c.target3 * 120);
    EXPECT_EQ(m.reels.ReelsSpinning, 1);
    EXPECT_EQ(io.events.size(), 1u);
  }
}

TEST(PressStop, TheCountNotTheKeyPicksTheReel) {
  ScriptedIo io;
  Machine m = SpinningMachine(io);
  m.state.StopTarget[0] = 5;
  m.state.StopTarget[1] = 7;
  m.state.StopTarget[2] = 9;
  const int reel2_running = m.reels.ReelOffset[1];
  const int reel3_running = m.reels.ReelOffset[2];

  PressStop(m);  // whichever key: the first press takes the top reel
  EXPECT_EQ(m.reels.StopPresses, 1);
  EXPECT_EQ(m.reels.PhaseSteps, 0);
  EXPECT_EQ(m.reels.ReelOffset[0], 3 * 120);
  EXPECT_EQ(m.reels.ReelOffset[1], reel2_running);
  EXPECT_EQ(m.reels.ReelOffset[2], reel3_running);
  RunSteps(m, io, 25);

  const int reel2_before_second = m.reels.ReelOffset[1];
  PressStop(m);
  EXPECT_EQ(m.reels.StopPresses, 2);
  EXPECT_EQ(m.reels.ReelOffset[2], 7 * 120);
  EXPECT_EQ(m.reels.ReelOffset[1], reel2_before_second);
  RunSteps(m, io, 25);

  PressStop(m);
  EXPECT_EQ(m.reels.StopPresses, 3);
  EXPECT_EQ(m.reels.ReelOffset[1], 5 * 120);
  EXPECT_EQ(m.reels.ReelOffset[0], 5 * 120);
  EXPECT_EQ(m.reels.ReelOffset[2], 9 * 120);

  PressStop(m);  // a fourth press cannot happen in play; it changes nothing
  EXPECT_EQ(m.reels.StopPresses, 3);
  EXPECT_EQ(m.reels.ReelOffset[1], 5 * 120);
}

TEST(FindReachStart, PlacesReel2BeforeTheFirstMatchingCell) {
  struct Case {
    const char* name;
    int reach_line, double_reach, reel3_target;
    int offset, cursor;
  } cases[] = {
      // reel 3 "030": the centre 3 first stands at index 2, three cells run-up
      {"centre column on a 3", 2, 0, 2, 2280, 0},
      // reel 3 "102": no left 1 in 0..18, so index 19
      {"left column on a 1", 1, 0, 17, 2040, 18},
      // reel 3 "203": the right 3 stands at index 1
      {"right column on a 3", 3, 0, 1, 2160, 19},
      // reel 3 "506": a double reach compares reel 3's left 5; found at 6
      {"double reach on a 5", 2, 1, 7, 480, 5},
      // reel 3 "809": right 9 first at index 13 "809"
      {"right column on a 9", 3, 0, 13, 1320, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedIo io;
    Machine m = SpinningMachine(io);
    m.state.ReachLine = c.reach_line;
    m.state.DoubleReach = c.double_reach;
    m.state.ReachPattern = c.double_reach ? 11 : 30;
    m.state.StopTarget[2] = c.reel3_target;
    m.reels.StopPresses = 2;
    m.reels.ReelsAtRest = 2;
    m.reach.SlideCursor = -3;
    m.reels.PhaseSteps = 9;
    PressStop(m);
    EXPECT_EQ(m.reels.ReelOffset[1], c.offset);
    EXPECT_EQ(m.reach.SlideCursor, c.cursor);
    EXPECT_EQ(m.reels.PhaseSteps, 0);
  }
}

TEST(StepReels, AReachHandsReel2OverInsteadOfTheStopSlide) {
  ScriptedIo io;
  io.UseSeed(7);  // whatever the reach performance may draw
  Machine m = SpinningMachine(io);
  m.state.ReachPattern = 30;
  m.state.ReachLine = 2;
  m.state.StopTarget[2] = 2;
  m.reels.StopPresses = 2;
  m.reels.ReelsAtRest = 2;
  PressStop(m);
  RunSteps(m, io, 24);  // a plain stop slide would have rested by now
  EXPECT_EQ(m.reels.ReelsAtRest, 2);
  EXPECT_EQ(CountStarts(io, "rstop2"), 0);
}

TEST(StepReels, RevivalTurnsAllThreeReelsEachWrappedByItsOwnLength) {
  ScriptedIo io;
  Machine m;
  StartReels(m);
  m.reels.SpinUp = 0;
  m.reels.StopPresses = 3;
  m.reels.ReelsAtRest = 2;
  m.state.ReachLine = 1;
  m.reach.RevivalActive = 1;
  m.reach.RevivalSpeed = 120;
  m.reels.ReelOffset[0] = 2100;
  m.reels.ReelOffset[1] = 2340;
  m.reels.ReelOffset[2] = 2040;
  RunSteps(m, io, 1);
  EXPECT_EQ(m.reels.ReelOffset[0], 60);
  EXPECT_EQ(m.reels.ReelOffset[1], 60);
  EXPECT_EQ(m.reels.ReelOffset[2], 0);
  // 19 more cells: reels 1 and 3 pass their end once more, reel 2 does not.
  RunSteps(m, io, 19);
  EXPECT_EQ(m.reels.ReelOffset[0], 60 + 120);
  EXPECT_EQ(m.reels.ReelOffset[1], 60 + 19 * 120);
  EXPECT_EQ(m.reels.ReelOffset[2], 120);
  EXPECT_EQ(m.reels.ReelsAtRest, 2);

  m.reach.RevivalSpeed = 0;
  RunSteps(m, io, 1);
  EXPECT_EQ(m.reels.ReelOffset[1], 60 + 19 * 120);
}

// A game with a reach up to the second stop: reels 1 and 3 on their targets.
Machine ReachGame(ScriptedIo& io, int pattern, int reach_line, int double_reach, int target1,
                  int target3) {
  Machine m = SpinningMachine(io);
  m.state.ReachPattern = pattern;
  m.state.ReachLine = reach_line;
  m.state.DoubleReach = double_reach;
  m.state.StopTarget[0] = target1;
  m.state.StopTarget[2] = target3;
  PressStop(m);
  RunSteps(m, io, 25);
  PressStop(m);
  RunSteps(m, io, 23);
  return m;
}

TEST(StepReels, ReelThreesRestStartsTheReachInTheSameStep) {
  struct Case {
    int pattern, double_reach;
    std::vector<SoundEvent> sounds;
    int bubbles;
  } cases[] = {
      {30, 0, {{"halt", "nuvo_rot", 0}, {"start", "nuvo_single_rch", kSoundLoop}}, 0},
      {11,
       1,
       {{"halt", "nuvo_rot", 0},
        {"start", "nuvo_double_rch", kSoundLoop},
        {"start", "awa", kSoundOnce}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern);
    ScriptedIo io;
    Machine m = ReachGame(io, c.pattern, 2, c.double_reach, 10, 2);
    m.state.StartMode = 1;
    EXPECT_EQ(m.reels.ReelsAtRest, 1);
    EXPECT_TRUE(io.events.empty());
    RunSteps(m, io, 1);
    EXPECT_EQ(m.reels.ReelsAtRest, 2);
    EXPECT_EQ(io.events, c.sounds);
    EXPECT_EQ(m.display.BubblesActive, c.bubbles);
  }
}

// Reel 3 rests on "040": a centre reach on 4, which reel 2's centre column
// carries twice. The run-up from index 2 passes the first 4, looks ahead from
// the 11th cell and slows onto index 16: 13 cells of 24 steps and one of 60.
TEST(StepReels, APlainReachHitLandsReel2OnTheCompletingCell) {
  ScriptedIo io;
  Machine m = ReachGame(io, 30, 2, 0, 8, 4);
  m.state.Mode = 1;
  RunSteps(m, io, 1);
  ASSERT_EQ(m.reels.ReelsAtRest, 2);
  io.events.clear();
  RunSteps(m, io, 1);  // the stop lock's 25th step
  PressStop(m);
  EXPECT_EQ(m.reels.ReelOffset[1], 2 * 120);
  int steps = 0;
  while (m.reels.ReelsAtRest < 3 && steps < 5000) {
    StepReels(m, io);
    ++steps;
  }
  EXPECT_EQ(steps, 372);
  EXPECT_EQ(m.reels.ReelOffset[1], 16 * 120);
  EXPECT_EQ(CellAt(1, m.reels.ReelOffset[1] / 120, kCentre), '4');
  EXPECT_EQ(m.state.BonusWonStage, 1);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{{"start", "rstop2", kSoundOnce}}));
}

// The same reach in mode 2 wants an odd number: reel 2 lands on the 4, then
// the revival turns all three reels onto the centre column's 9s.
TEST(StepReels, AWrongParityHitGoesThroughTheRevivalsCommonMove) {
  ScriptedIo io;
  Machine m = ReachGame(io, 30, 2, 0, 8, 4);
  m.state.Mode = 2;
  RunSteps(m, io, 2);
  PressStop(m);
  int steps = 0;
  while (m.reels.ReelsAtRest < 3 && steps < 5000) {
    StepReels(m, io);
    StepRevival(m, io);
    ++steps;
    for (int reel = 0; reel < 3; ++reel) {
      ASSERT_GE(m.reels.ReelOffset[reel], 0);
      ASSERT_LT(m.reels.ReelOffset[reel], kStripLength[reel]);
    }
  }
  EXPECT_EQ(steps, 372 + 149);  // the revival runs its first step in the landing step
  EXPECT_EQ(m.state.BonusWonStage, 1);
  EXPECT_EQ(m.reels.ReelOffset[0], 16 * 120);
  EXPECT_EQ(m.reels.ReelOffset[1], 14 * 120);
  EXPECT_EQ(m.reels.ReelOffset[2], 14 * 120);
  for (int reel = 0; reel < 3; ++reel) {
    EXPECT_EQ(CellAt(reel, m.reels.ReelOffset[reel] / 120, kCentre), '9') << "reel " << reel + 1;
  }
}

}  // namespace
}  // namespace kirinuma::machine
