// The step clock and the five step timers.
#include <gtest/gtest.h>

#include "loop_fixture.h"
#include "presentation/main_loop.h"
#include "support/scripted_io.h"

namespace kirinuma::presentation {
namespace {

// Checks how elapsed platform time becomes simulation steps, then how those steps drive the
// timers. The clock tests move the fake platform's time and call Clock, which returns the number
// of steps due and leaves its reference time and carried units in game.loop. The timer tests leave
// time alone and run SimulationStep directly, then read the counters, machine state or sound
// events it changed.
class StepClockTest : public LoopFixture {
 protected:
  int Clock() { return RunStepClock(game, platform, io); }
  testing::ScriptedIo io;
};

TEST_F(StepClockTest, FirstReadingOnlySetsTheReference) {
  // Ten seconds at 20 ms a step would be 500 steps if time were measured from zero, so a result of
  // 0 shows that the first reading is not counted.
  platform.AdvanceClock(10'000'000);
  EXPECT_EQ(Clock(), 0);
  EXPECT_TRUE(game.loop.StepReferenceSet);
  EXPECT_EQ(game.loop.StepReference, platform.Now());
  EXPECT_EQ(game.loop.StepAccumulator, 0);
}

// A unit is 200 us and a step takes 100 units. For 75'000 us that gives 375 units: three steps,
// with 75 units carried.
TEST_F(StepClockTest, WholeUnitsAddUpAndTheRestCarriesOver) {
  struct Case {
    std::int64_t elapsed_us;
    int steps;
    int carried;
  };
  const Case cases[] = {
      {75'000, 3, 75},     // 375 units
      {20'000, 1, 0},      // exactly one step
      {19'999, 0, 99},     // 99 units, the 199 us dropped
      {1'500'000, 75, 0},  // a stall: every step at once
      {16'667, 0, 83},     // one pass at 60 Hz
      {201, 0, 1},         // just over one unit
  };
  for (const Case& c : cases) {
    // A fresh state drops the units carried from the row before, and the first Clock call then
    // sets a new reference. Without this, the 75 units left by the first row would add to the
    // second.
    game.loop = LoopState{};
    Clock();
    platform.AdvanceClock(c.elapsed_us);
    EXPECT_EQ(Clock(), c.steps) << c.elapsed_us;
    EXPECT_EQ(game.loop.StepAccumulator, c.carried) << c.elapsed_us;
    EXPECT_EQ(game.loop.StepReference, platform.Now()) << c.elapsed_us;
  }
}

TEST_F(StepClockTest, TwoHundredMicrosecondsOrLessKeepTheReference) {
  Clock();
  const std::int64_t reference = game.loop.StepReference;
  platform.AdvanceClock(150);
  EXPECT_EQ(Clock(), 0);
  EXPECT_EQ(game.loop.StepReference, reference);
  platform.AdvanceClock(50);  // 200: still not more than one unit
  Clock();
  EXPECT_EQ(game.loop.StepReference, reference);
  EXPECT_EQ(game.loop.StepAccumulator, 0);
  platform.AdvanceClock(250);  // the first 150 us count now: 450 us, 2 units
  Clock();
  EXPECT_EQ(game.loop.StepAccumulator, 2);
  EXPECT_EQ(game.loop.StepReference, platform.Now());
}

TEST_F(StepClockTest, SixtyPassesAtSixtyHertzRunFortyNineSteps) {
  Clock();
  int steps = 0;
  for (int i = 0; i < 60; ++i) {
    platform.AdvanceClock(16'667);
    steps += Clock();
  }
  // Each pass drops the 67 us beyond its 83 units, so 4980 units arrive instead of the 5000 in a
  // full second: 49 steps with 80 units left.
  EXPECT_EQ(steps, 49);  // 60 * 83 units
  EXPECT_EQ(game.loop.StepAccumulator, 80);
}

// --- The step timers ---------------------------------------------------------

class StepTimerTest : public StepClockTest {
 protected:
  // Bypasses the clock, so a test gets exactly n steps whatever the platform time is.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) SimulationStep(game, io);
  }
};

TEST_F(StepTimerTest, CountersRunFromZeroToTheirPeriodMinusOne) {
  struct Expect {
    int steps, t3, t5, t10, t20, t25;
  };
  const Expect table[] = {
      {1, 1, 1, 1, 1, 1},   {3, 0, 3, 3, 3, 3},  {5, 2, 0, 5, 5, 5},   {10, 1, 0, 0, 10, 10},
      {20, 2, 0, 0, 0, 20}, {25, 1, 0, 5, 5, 0}, {60, 0, 0, 0, 0, 10},
  };
  int done = 0;
  for (const Expect& e : table) {
    // The table holds running totals, so only the difference from the previous row is run.
    Steps(e.steps - done);
    done = e.steps;
    const LoopState& l = game.loop;
    EXPECT_EQ(l.StepTimer3, e.t3) << e.steps;
    EXPECT_EQ(l.StepTimer5, e.t5) << e.steps;
    EXPECT_EQ(l.StepTimer10, e.t10) << e.steps;
    EXPECT_EQ(l.StepTimer20, e.t20) << e.steps;
    EXPECT_EQ(l.StopLockTimer, e.t25) << e.steps;
  }
  EXPECT_EQ(game.loop.StepsRun, 60);
}

TEST_F(StepTimerTest, LeverAnimationClimbsEveryThreeStepsToFive) {
  game.machine.lever.StartPending = 1;
  const int expected[] = {0, 0, 1, 1, 1, 2};
  for (int i = 0; i < 6; ++i) {
    Steps(1);
    EXPECT_EQ(game.machine.lever.LeverFrame, expected[i]) << i;
  }
  // Steps 7 to 36 bring ten more ticks, far more than the three needed to reach 5, so this checks
  // that the frame stops there.
  Steps(30);
  EXPECT_EQ(game.machine.lever.LeverFrame, 5);
  game.machine.lever.StartPending = 0;
  game.machine.lever.LeverFrame = 0;
  Steps(9);
  EXPECT_EQ(game.machine.lever.LeverFrame, 0);
}

TEST_F(StepTimerTest, PurchaseAddsOneCreditEveryThreeSteps) {
  game.machine.state.PurchaseRunning = 1;
  Steps(2);
  EXPECT_EQ(game.machine.state.Credit, 0);
  Steps(1);
  EXPECT_EQ(game.machine.state.Credit, 1);
  // 150 steps in all make 50 ticks, and the purchase switches itself off at the 50th credit.
  Steps(147);
  EXPECT_EQ(game.machine.state.Credit, 50);
  EXPECT_EQ(game.machine.state.PurchaseRunning, 0);
}

TEST_F(StepTimerTest, BetTicksEveryFiveStepsWhileBetting) {
  game.machine.state.Credit = 3;
  game.machine.state.Betting = 1;
  Steps(4);
  EXPECT_EQ(game.machine.state.BetCount, 0);
  Steps(1);
  EXPECT_EQ(game.machine.state.BetCount, 1);
  // Twenty steps make four ticks. BetCount ends at 4 though only three credits were there to
  // spend, so the count runs one ahead of the credits taken.
  Steps(15);
  EXPECT_EQ(game.machine.state.BetCount, 4);
  EXPECT_EQ(game.machine.state.Credit, 0);
}

TEST_F(StepTimerTest, StopLockClearsAndArmingAdvancesAtEachTwentyFifthStep) {
  game.machine.lever.StopLock = 1;
  game.machine.lever.StopButtonArming = 1;
  Steps(24);
  EXPECT_EQ(game.machine.lever.StopLock, 1);
  EXPECT_EQ(game.machine.lever.StopButtonArming, 1);
  Steps(1);
  EXPECT_EQ(game.machine.lever.StopLock, 0);
  EXPECT_EQ(game.machine.lever.StopButtonArming, 2);
  // Arming 2 and 0 stay as they are.
  Steps(25);
  EXPECT_EQ(game.machine.lever.StopButtonArming, 2);
}

TEST_F(StepTimerTest, PayoutRunsBeforeTheTimers) {
  // In a step where the 5-step timer fires, the first paid medal's sound
  // comes before the bet tick's.
  game.machine.state.GamePayout = 3;
  game.machine.state.RemainingRt = 100;
  game.machine.state.Betting = 1;
  // One short of its period, so the single step below fires the bet tick together with the payout.
  game.loop.StepTimer5 = 4;
  io.Script({0});  // the lamp hint's draw
  Steps(1);
  // Must stop the test on a mismatch, since the next lines index both events.
  ASSERT_EQ(io.events.size(), 2u);
  EXPECT_EQ(io.events[0].key, "rstop");
  EXPECT_EQ(io.events[1].key, "medal2");
}

}  // namespace
}  // namespace kirinuma::presentation
