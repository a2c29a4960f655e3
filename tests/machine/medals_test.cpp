/*
 * Checks the medal flow: betting, paying out, buying credits and the payout rate. Bets, payouts
 * and purchases advance a medal or credit per call, with their progress kept in the machine's
 * state, so the tests call the steps repeatedly and look at the state in between. BetCount,
 * PaidCount and PurchasedCredits hold that progress, while Credit, CoinsIn, CoinsOut and
 * NetMedalCount hold the balances. A payout needs stopped reels, and its first medal also draws
 * the lamp hint and starts the sound loop that the last medal halts.
 */
#include "machine/medals.h"

#include <gtest/gtest.h>

#include "support/scripted_io.h"

namespace kirinuma::machine {
namespace {

using testing::ScriptedIo;
using testing::SoundEvent;

const SoundEvent kMedal{"start", "medal2", kSoundOnce};
const SoundEvent kPayoutLoop{"start", "rstop", kSoundLoop};
// A halt event carries 0 where a start event carries its loop mode.
const SoundEvent kPayoutHalt{"halt", "rstop", 0};

// The reels have stopped on a game that pays.
Machine PayingGame(int payout, int remaining_rt) {
  Machine m;
  m.state.GamePayout = payout;
  m.state.RemainingRt = remaining_rt;
  // 0 means that nothing of this game's payout has been paid yet.
  m.state.PaidCount = 0;
  m.reels.ReelsSpinning = 0;
  return m;
}

TEST(BetStep, ThreeMedalsThenTheCompletingTickEachWithTheMedalSound) {
  ScriptedIo io;
  Machine m;
  m.state.Credit = 10;
  m.state.NetMedalCount = 100;
  m.state.Betting = 1;
  for (int tick = 1; tick <= 3; ++tick) {
    BetStep(m, io);
    EXPECT_EQ(m.state.BetCount, tick);
    EXPECT_EQ(m.state.Credit, 10 - tick);
    EXPECT_EQ(m.state.CoinsIn, tick);
    EXPECT_EQ(m.state.NetMedalCount, 100 - tick);
  }
  // The fourth step takes no medal. It lifts BetCount to 4, which marks the bet as complete, and
  // sounds once more, so three medals make four sounds.
  BetStep(m, io);
  EXPECT_EQ(m.state.BetCount, 4);
  EXPECT_EQ(m.state.Credit, 7);
  EXPECT_EQ(m.state.CoinsIn, 3);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>(4, kMedal)));

  // A late tick before the frame closes the bet sounds again and takes nothing.
  BetStep(m, io);
  EXPECT_EQ(m.state.BetCount, 4);
  EXPECT_EQ(m.state.Credit, 7);
  EXPECT_EQ(m.state.CoinsIn, 3);
  EXPECT_EQ(io.events.size(), 5u);
  EXPECT_TRUE(io.Requested().empty());
}

TEST(BetStep, NetCounterHeldAtZero) {
  ScriptedIo io;
  Machine m;
  m.state.Credit = 3;
  // One medal is left on the net counter but three are bet. The counter stops at 0, while Credit
  // and CoinsIn still register all three.
  m.state.NetMedalCount = 1;
  m.state.Betting = 1;
  for (int tick = 0; tick < 4; ++tick) BetStep(m, io);
  EXPECT_EQ(m.state.NetMedalCount, 0);
  EXPECT_EQ(m.state.Credit, 0);
  EXPECT_EQ(m.state.CoinsIn, 3);
}

TEST(BetStep, NothingWithoutABet) {
  ScriptedIo io;
  Machine m;
  m.state.Credit = 5;
  // Betting is not set here, so credits alone must not start a bet.
  BetStep(m, io);
  EXPECT_EQ(m.state.Credit, 5);
  EXPECT_EQ(m.state.BetCount, 0);
  EXPECT_TRUE(io.events.empty());
}

TEST(PayoutStep, ThreeMedalsInThreeStepsWithTheLoopFromFirstToLast) {
  // One draw for the whole payout: it decides the lamp hint at the first medal, and later steps
  // must not draw again.
  ScriptedIo io{50};
  Machine m = PayingGame(3, 100);
  m.state.Credit = 4;
  m.state.NetMedalCount = 10;

  PayoutStep(m, io);
  EXPECT_EQ(m.state.PaidCount, 1);
  EXPECT_EQ(m.state.Credit, 5);
  EXPECT_EQ(m.state.CoinsOut, 1);
  EXPECT_EQ(m.state.NetMedalCount, 11);
  EXPECT_EQ(m.state.LampHint, 1);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{kPayoutLoop}));
  EXPECT_EQ(io.Requested(), (std::vector<int>{100}));

  PayoutStep(m, io);
  EXPECT_EQ(m.state.PaidCount, 2);
  // The loop is already running, so the middle medal adds no sound event.
  EXPECT_EQ(io.events.size(), 1u);

  PayoutStep(m, io);
  // -1 marks the payout as finished. Going back to 0 instead would make the next step pay the same
  // game again.
  EXPECT_EQ(m.state.PaidCount, -1);
  EXPECT_EQ(m.state.Credit, 7);
  EXPECT_EQ(m.state.CoinsOut, 3);
  EXPECT_EQ(m.state.NetMedalCount, 13);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{kPayoutLoop, kPayoutHalt}));

  // Further steps after the end must pay nothing, make no sound and take no draw.
  for (int i = 0; i < 20; ++i) PayoutStep(m, io);
  EXPECT_EQ(m.state.Credit, 7);
  EXPECT_EQ(io.events.size(), 2u);
  EXPECT_EQ(io.Requested().size(), 1u);
}

TEST(PayoutStep, FifteenMedalsOfABigGameOneAStep) {
  ScriptedIo io{0};
  Machine m = PayingGame(15, 200);
  for (int step = 1; step <= 14; ++step) PayoutStep(m, io);
  EXPECT_EQ(m.state.PaidCount, 14);
  PayoutStep(m, io);
  EXPECT_EQ(m.state.PaidCount, -1);
  EXPECT_EQ(m.state.Credit, 15);
  EXPECT_EQ(m.state.LampHint, 2);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{kPayoutLoop, kPayoutHalt}));
}

TEST(PayoutStep, WaitsForTheReelsAndSkipsAGameThatPaysNothing) {
  ScriptedIo io;
  Machine spinning = PayingGame(3, 100);
  spinning.reels.ReelsSpinning = 1;
  PayoutStep(spinning, io);
  EXPECT_EQ(spinning.state.PaidCount, 0);
  EXPECT_EQ(spinning.state.Credit, 0);

  Machine nothing = PayingGame(0, 100);
  for (int i = 0; i < 5; ++i) PayoutStep(nothing, io);
  // Without a payout PaidCount stays 0 and never reaches -1, so code that waits for the end of a
  // payout cannot rely on -1 alone.
  EXPECT_EQ(nothing.state.PaidCount, 0);
  EXPECT_EQ(nothing.state.LampHint, 0);
  EXPECT_EQ(nothing.state.CoinsOut, 0);
  EXPECT_TRUE(io.events.empty());
  EXPECT_TRUE(io.Requested().empty());
}

TEST(PayoutStep, NetCounterHeldAt999WhileTheTotalsGrow) {
  ScriptedIo io{0};
  Machine m = PayingGame(3, 100);
  // Three medals on 998 would make 1001, but the net counter stops at 999. Credit and CoinsOut
  // have no such limit.
  m.state.NetMedalCount = 998;
  m.state.Credit = 100;
  m.state.CoinsOut = 1000;
  for (int i = 0; i < 3; ++i) PayoutStep(m, io);
  EXPECT_EQ(m.state.NetMedalCount, 999);
  EXPECT_EQ(m.state.Credit, 103);
  EXPECT_EQ(m.state.CoinsOut, 1003);
}

TEST(PayoutStep, LampHintByPayoutAndDistanceToTheHit) {
  struct Case {
    int payout, remaining_rt, draw, level;
  } cases[] = {
      // 3 medals, near the hit
      {3, 32, 0, 1},
      {3, 32, 80, 1},
      {3, 32, 81, 2},
      {3, 32, 95, 2},
      {3, 32, 96, 3},
      {3, 0, 100, 3},
      // 3 medals, far
      {3, 33, 0, 1},
      {3, 33, 95, 1},
      {3, 33, 96, 2},
      {3, 33, 100, 2},
      // 15 medals, near
      {15, 32, 80, 2},
      {15, 32, 81, 1},
      {15, 32, 95, 1},
      {15, 32, 96, 3},
      {15, 1, 100, 3},
      // 15 medals, far
      {15, 33, 95, 2},
      {15, 33, 96, 1},
      {15, 500, 100, 1},
  };
  for (const Case& c : cases) {
    ScriptedIo io{c.draw};
    Machine m = PayingGame(c.payout, c.remaining_rt);
    // A single step will do, because the hint is set together with the first medal.
    PayoutStep(m, io);
    EXPECT_EQ(m.state.LampHint, c.level)
        << "payout " << c.payout << ", RT " << c.remaining_rt << ", draw " << c.draw;
  }
}

TEST(PurchaseTick, FiftyCreditsOverOneHundredFiftySteps) {
  Machine m;
  // Below the 3 credits at which a purchase is refused.
  m.state.Credit = 1;
  m.state.Money = 1000;
  RequestCoinPurchase(m);
  // The price of 1000 is taken at once, while the credits arrive one per tick.
  EXPECT_EQ(m.state.Money, 0);
  EXPECT_EQ(m.state.PurchaseRunning, 1);
  EXPECT_EQ(m.state.PurchasedCredits, 0);

  // The 3-step timer of the simulation runs the ticks.
  int steps = 0;
  // The step limit ends the loop if the purchase never finishes; the check for 150 then fails
  // instead of the test hanging.
  while (m.state.PurchaseRunning == 1 && steps < 1000) {
    ++steps;
    if (steps % 3 == 0) PurchaseTick(m);
  }
  EXPECT_EQ(steps, 150);
  EXPECT_EQ(m.state.Credit, 51);
  EXPECT_EQ(m.state.PurchasedCredits, 50);
  // A tick after the end must not add a 51st credit.
  PurchaseTick(m);
  EXPECT_EQ(m.state.Credit, 51);
}

TEST(RequestCoinPurchase, RefusedSilently) {
  struct Case {
    const char* why;
    int credit, money, running;
  } cases[] = {
      {"3 credits held", 3, 100000, 0},
      {"too little money", 0, 999, 0},
      {"a purchase runs", 2, 100000, 1},
  };
  for (const Case& c : cases) {
    Machine m;
    m.state.Credit = c.credit;
    m.state.Money = c.money;
    m.state.PurchaseRunning = c.running;
    // An accepted request resets this count to 0, so an unchanged 7 proves that the refusal came
    // before anything was written.
    m.state.PurchasedCredits = 7;
    RequestCoinPurchase(m);
    EXPECT_EQ(m.state.Money, c.money) << c.why;
    EXPECT_EQ(m.state.PurchasedCredits, 7) << c.why;
    EXPECT_EQ(m.state.PurchaseRunning, c.running) << c.why;
  }
}

TEST(PayoutRate, PercentOutOfInTruncated) {
  struct Case {
    // With no coins in, the rate is 0 instead of a division by zero, even when coins have come
    // out. Fractions are cut off, not rounded: 2 of 3 is 66.
    int coins_in, coins_out, rate;
  } cases[] = {
      {0, 0, 0},
      {90, 0, 0},
      {0, 15, 0},
      {90, 450, 500},
      {3, 1, 33},
      {3, 2, 66},
      {300, 299, 99},
      // far into a long run, where CoinsOut x 100 leaves the int range
      {30000000, 36000000, 120},
  };
  for (const Case& c : cases) {
    MachineState s;
    s.CoinsIn = c.coins_in;
    s.CoinsOut = c.coins_out;
    EXPECT_EQ(PayoutRate(s), c.rate) << c.coins_out << " of " << c.coins_in;
  }
}

}  // namespace
}  // namespace kirinuma::machine
