// The F-key services, the lever, the completed bet, the stop buttons and
// the stop lock.
#include "presentation/keyboard_controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "loop_fixture.h"
#include "support/scripted_io.h"

namespace kirinuma::presentation {
namespace {

namespace key = platform::key;
// The function keys have consecutive codes, and KeyLatch follows the same order from 0: F1 is
// KeyLatch[0], F7 is KeyLatch[6].
constexpr int kF2 = key::kF1 + 1, kF3 = key::kF1 + 2, kF4 = key::kF1 + 3, kF5 = key::kF1 + 4,
              kF7 = key::kF1 + 6, kF8 = key::kF8;

class FunctionKeyTest : public LoopFixture {
 protected:
  // One pass of the key handler. A press latches in one pass and acts in a later one that finds
  // the key released, so a service needs at least two.
  void Keys() { HandleFunctionKeys(game, platform); }
  // Holds the keys through one pass, then releases them for the next.
  void Tap(std::initializer_list<int> keys) {
    // Keys that a test held beforehand stay down, so Ctrl can be held once and several service
    // keys tapped under it.
    for (int k : keys) Hold(k);
    Keys();
    for (int k : keys) Release(k);
    Keys();
  }
  machine::MachineState& state() { return game.machine.state; }
};

TEST_F(FunctionKeyTest, F1BuysCreditsWithOrWithoutCtrlWhileCreditIsTwoOrLess) {
  state().Credit = 2;
  Tap({key::kF1});
  EXPECT_EQ(state().Money, 99000);
  EXPECT_EQ(state().PurchaseRunning, 1);

  Game fresh;
  // Puts back the money and ends the running purchase, which would otherwise refuse the second
  // one.
  game = fresh;
  state().Credit = 0;
  Tap({key::kCtrlLeft, key::kF1});
  EXPECT_EQ(state().Money, 99000);
}

TEST_F(FunctionKeyTest, F1WithThreeCreditsDoesNotLatchUntilCreditFalls) {
  state().Credit = 3;
  Hold(key::kF1);
  Keys();
  // With three credits the press is not noted at all, so the key is looked at afresh in each pass
  // and latches once the credit has fallen to 2.
  EXPECT_EQ(game.controls.KeyLatch[0], 0);
  state().Credit = 2;  // the bet takes a medal while F1 is still held
  Keys();
  EXPECT_EQ(game.controls.KeyLatch[0], 1);
  Release(key::kF1);
  Keys();
  EXPECT_EQ(game.controls.KeyLatch[0], 0);
  // The purchase is made once, at the release, although F1 was held through several passes.
  EXPECT_EQ(state().Money, 99000);
}

TEST_F(FunctionKeyTest, SecondPurchaseWhileTheFirstRunsIsRefused) {
  state().Credit = 0;
  Tap({key::kF1});
  state().Credit = 1;  // the first credit has arrived
  state().PurchasedCredits = 1;
  Tap({key::kF1});
  // A second purchase would have left 98000.
  EXPECT_EQ(state().Money, 99000);
}

TEST_F(FunctionKeyTest, F1HeldEndsThePressPhaseSoNoCtrlKeyLatches) {
  state().Credit = 5;
  Hold(key::kF1);
  Hold(key::kCtrlRight);
  Hold(kF2);
  Keys();
  // With credit 5 F1 cannot latch, yet it still ends the search for pressed keys, so F2 gets no
  // latch either although Ctrl is down.
  EXPECT_EQ(game.controls.KeyLatch[0], 0);
  EXPECT_EQ(game.controls.KeyLatch[1], 0);
}

TEST_F(FunctionKeyTest, CtrlCountsOnlyAtThePress) {
  Hold(key::kCtrlLeft);
  Hold(kF2);
  Keys();
  Release(key::kCtrlLeft);
  Keys();
  // Ctrl is already up in this pass. The latch on F2 remembers that it was down at the press, and
  // the action waits for F2 itself.
  EXPECT_EQ(game.controls.StatusLineShown, 0);  // F2 still held
  Release(kF2);
  Keys();
  EXPECT_EQ(game.controls.StatusLineShown, 1);
}

TEST_F(FunctionKeyTest, WithoutCtrlTheServiceKeysArePassedOver) {
  for (int k : {kF2, kF3, kF4, kF7, kF8}) Tap({k});
  EXPECT_EQ(game.controls.StatusLineShown, 0);
  EXPECT_EQ(game.loop.QuitRequested, 0);
  // The data panel is shown from the start, so 1 is the untouched value here, while the others
  // start at 0.
  EXPECT_EQ(game.controls.DataPanelShown, 1);
  EXPECT_EQ(game.controls.AutoPlay, 0);
  EXPECT_EQ(Count("ChangeWindowMode"), 0);
}

TEST_F(FunctionKeyTest, EachServiceActsAtItsRelease) {
  struct Case {
    int key;
    std::function<int(const Game&)> read;
    // The values after one and after two uses: three of the services toggle, while QuitRequested
    // stays at 1 once set.
    int after_one, after_two;
  };
  const Case cases[] = {
      {kF2, [](const Game& g) { return g.controls.StatusLineShown; }, 1, 0},
      {kF3, [](const Game& g) { return g.loop.QuitRequested; }, 1, 1},
      {kF4, [](const Game& g) { return g.controls.DataPanelShown; }, 0, 1},
      {kF8, [](const Game& g) { return g.controls.AutoPlay; }, 1, 0},
  };
  for (const Case& c : cases) {
    // This resets the game but not the keys, which belong to the platform; that is why each case
    // releases Ctrl at its end.
    game = Game{};
    Hold(key::kCtrlLeft);
    Hold(c.key);
    Keys();
    // Compared with a new Game and not with 0, because DataPanelShown starts at 1.
    EXPECT_EQ(c.read(game), c.read(Game{})) << c.key << ": nothing at the press";
    Release(c.key);
    Keys();
    EXPECT_EQ(c.read(game), c.after_one) << c.key;
    // Ctrl is still held from the first use, so tapping the key alone is a full second use.
    Tap({c.key});
    EXPECT_EQ(c.read(game), c.after_two) << c.key;
    Release(key::kCtrlLeft);
  }
}

TEST_F(FunctionKeyTest, F5AndF6LatchAndReleaseWithNoEffect) {
  Hold(key::kCtrlLeft);
  Hold(kF5);
  Keys();
  EXPECT_EQ(game.controls.KeyLatch[4], 1);
  Release(kF5);
  Keys();
  EXPECT_EQ(game.controls.KeyLatch[4], 0);
}

TEST_F(FunctionKeyTest, OneActionAPassTheLowerKeyFirst) {
  Hold(key::kCtrlLeft);
  Hold(kF3);
  Keys();  // F3 latched
  Hold(kF2);
  Keys();  // F2 latched too (F3 is further down the search)
  ASSERT_EQ(game.controls.KeyLatch[1], 1);
  ASSERT_EQ(game.controls.KeyLatch[2], 1);
  // Both keys go up before the same pass. That pass serves F2 and leaves F3 latched, and the next
  // pass serves F3, so no release is lost.
  Release(kF2);
  Release(kF3);
  Keys();
  EXPECT_EQ(game.controls.StatusLineShown, 1);
  EXPECT_EQ(game.loop.QuitRequested, 0);
  Keys();
  EXPECT_EQ(game.loop.QuitRequested, 1);
}

TEST_F(FunctionKeyTest, AutoPlayBuysByItselfWhenCreditIsLow) {
  game.controls.AutoPlay = 1;
  state().Credit = 0;
  // Exactly the price of one purchase. No key is held, so the two passes latch and buy on AutoPlay
  // alone.
  state().Money = 1000;
  Keys();
  Keys();
  EXPECT_EQ(state().Money, 0);
  EXPECT_EQ(state().PurchaseRunning, 1);
}

TEST_F(FunctionKeyTest, CtrlF8ActsWhileTheWindowIsInactive) {
  platform.SetWindowActive(false);
  // The lever and stop keys are refused in this situation, but autoplay can be switched on with
  // the window in the background.
  Tap({key::kCtrlRight, kF8});
  EXPECT_EQ(game.controls.AutoPlay, 1);
}

TEST_F(FunctionKeyTest, CtrlF7IsRefusedWhileReelsSpinOrABigRuns) {
  struct Case {
    int spinning, big_state;
    bool switches;
  };
  const Case cases[] = {{1, 0, false}, {0, 1, false}, {0, 2, false}, {0, 0, true}};
  for (const Case& c : cases) {
    game = Game{};
    // Count looks through all recorded calls, so the switch of one case would be counted in the
    // next.
    platform.calls.clear();
    game.machine.reels.ReelsSpinning = c.spinning;
    game.machine.state.BigState = c.big_state;
    Tap({key::kCtrlLeft, kF7});
    // The latch is cleared at the release even when the switch is refused, so the request does not
    // wait and fire after the spin.
    EXPECT_EQ(game.controls.KeyLatch[6], 0);
    EXPECT_EQ(Count("ChangeWindowMode") == 1, c.switches) << c.spinning << c.big_state;
    EXPECT_EQ(game.loop.ReloadPending == 1, c.switches);
  }
}

// --- The lever ----------------------------------------------------------------

class LeverTest : public LoopFixture {
 protected:
  // A machine ready for the next game.
  void Ready() {
    // Resets the platform as well as the game, because held keys and the window state are not part
    // of Game. Three credits are the least that a lever needs.
    game = Game{};
    game.machine.state.Credit = 3;
    game.machine.state.RemainingRt = 100;
    platform.ReleaseAllKeys();
    platform.SetWindowActive(true);
  }
};

TEST_F(LeverTest, ConditionsOfEachSource) {
  using Setup = std::function<void(Game&, testing::TestPlatform&)>;
  struct Case {
    const char* what;
    Setup setup;
    bool up, space, autoplay;
  };
  // Up ignores the stop lock, while Space and autoplay respect it, since they also work the stop
  // buttons. An inactive window blocks the two keys but not autoplay. The other refusals hold for
  // all three sources.
  const Case cases[] = {
      {"ready", [](Game&, testing::TestPlatform&) {}, true, true, true},
      {"window inactive", [](Game&, testing::TestPlatform& p) { p.SetWindowActive(false); }, false,
       false, true},
      {"reels spinning", [](Game& g, testing::TestPlatform&) { g.machine.reels.ReelsSpinning = 1; },
       false, false, false},
      {"lever already taken",
       [](Game& g, testing::TestPlatform&) { g.machine.lever.LeverAccepted = 1; }, false, false,
       false},
      {"stop lock", [](Game& g, testing::TestPlatform&) { g.machine.lever.StopLock = 1; }, true,
       false, false},
      {"bonus announced",
       [](Game& g, testing::TestPlatform&) { g.machine.state.BonusWonStage = 2; }, false, false,
       false},
      {"BIG ending", [](Game& g, testing::TestPlatform&) { g.machine.state.BigState = 2; }, false,
       false, false},
      {"in the BIG", [](Game& g, testing::TestPlatform&) { g.machine.state.BigState = 1; }, true,
       true, true},
      {"two credits", [](Game& g, testing::TestPlatform&) { g.machine.state.Credit = 2; }, false,
       false, false},
  };
  for (const Case& c : cases) {
    const std::pair<LeverSource, bool> sources[] = {{LeverSource::kUp, c.up},
                                                    {LeverSource::kSpace, c.space},
                                                    {LeverSource::kAutoPlay, c.autoplay}};
    for (auto [source, expected] : sources) {
      // Needed for each source and not just for each case: an accepted lever sets LeverAccepted,
      // which would refuse the next source.
      Ready();
      c.setup(game, platform);
      if (source == LeverSource::kUp) Hold(key::kUp);
      if (source == LeverSource::kSpace) Hold(key::kSpace);
      if (source == LeverSource::kAutoPlay) game.controls.AutoPlay = 1;
      EXPECT_EQ(AcceptLever(game, platform, source), expected)
          << c.what << " source " << static_cast<int>(source);
    }
  }
}

TEST_F(LeverTest, KeyNotHeldIsNoLever) {
  Ready();
  EXPECT_FALSE(AcceptLever(game, platform, LeverSource::kUp));
  EXPECT_FALSE(AcceptLever(game, platform, LeverSource::kSpace));
  EXPECT_FALSE(AcceptLever(game, platform, LeverSource::kAutoPlay));
}

TEST_F(LeverTest, AcceptedLeverStartsTheBetAndCountsDown) {
  Ready();
  // A complete bet left over from the last game; the lever has to start the count again from 0.
  game.machine.state.BetCount = 4;
  Hold(key::kUp);
  ASSERT_TRUE(AcceptLever(game, platform, LeverSource::kUp));
  EXPECT_EQ(game.machine.state.BetCount, 0);
  EXPECT_EQ(game.machine.state.Betting, 1);
  EXPECT_EQ(game.machine.lever.LeverAccepted, 1);
  EXPECT_EQ(game.machine.state.RemainingRt, 99);

  Ready();
  game.machine.state.BigState = 1;
  Hold(key::kUp);
  ASSERT_TRUE(AcceptLever(game, platform, LeverSource::kUp));
  // Games inside the BIG do not use up the remaining RT games, so the count stays at 100.
  EXPECT_EQ(game.machine.state.RemainingRt, 100);
}

TEST_F(LeverTest, CompleteBetAfterTheFourthTick) {
  Ready();
  game.machine.state.Betting = 1;
  // One tick short of complete, so CompleteBet must change nothing; at 4 it asks for the start,
  // ends the betting and returns the lever from frame 5 to rest.
  game.machine.state.BetCount = 3;
  game.machine.lever.LeverFrame = 5;
  CompleteBet(game);
  EXPECT_EQ(game.machine.lever.StartPending, 0);
  game.machine.state.BetCount = 4;
  CompleteBet(game);
  EXPECT_EQ(game.machine.lever.StartPending, 1);
  EXPECT_EQ(game.machine.state.Betting, 0);
  EXPECT_EQ(game.machine.lever.LeverFrame, 0);
}

TEST_F(LeverTest, StopButtonsLightWhenArmedAndSpinning) {
  Ready();
  game.machine.reels.ReelsSpinning = 1;
  // Arming has two stages. At 1 the buttons stay dark; at 2 they light, the arming is cleared and
  // the lock is set, so a key held down cannot stop a reel in that very moment.
  game.machine.lever.StopButtonArming = 1;
  LightStopButtons(game);
  EXPECT_EQ(game.machine.lever.StopButtonLamp[0], 0);
  game.machine.lever.StopButtonArming = 2;
  LightStopButtons(game);
  for (int lamp : game.machine.lever.StopButtonLamp) EXPECT_EQ(lamp, 1);
  EXPECT_EQ(game.machine.lever.StopButtonArming, 0);
  EXPECT_EQ(game.machine.lever.StopLock, 1);
}

// --- Stop presses -------------------------------------------------------------

class StopPressTest : public LoopFixture {
 protected:
  // Reels spinning, buttons lit and unlocked.
  void SetUp() override {
    // The base fixture goes first, so that the fields set below are not overwritten by it.
    LoopFixture::SetUp();
    machine::Machine& m = game.machine;
    m.reels.ReelsSpinning = 1;
    for (int k = 0; k < 3; ++k) {
      m.lever.StopKeyReady[k] = 1;
      m.lever.StopButtonLamp[k] = 1;
    }
  }
  void Keys() { AcceptStopKeys(game, platform, io); }
  void Steps(int n) {
    // Only the timers matter here: keep the reels out of the steps.
    game.machine.reels.ReelsSpinning = 0;
    // Each step advances the stop lock timer by one, which is what the test of the 25-step gap
    // counts.
    for (int i = 0; i < n; ++i) SimulationStep(game, io);
    game.machine.reels.ReelsSpinning = 1;
  }
  std::vector<int> Ready() const {
    const auto& r = game.machine.lever.StopKeyReady;
    return {r[0], r[1], r[2]};
  }
  // Stands in for the sound side of the game and records each sound as an event, so a test can
  // check what a press plays.
  testing::ScriptedIo io;
};

TEST_F(StopPressTest, ThreeKeysTogetherStopOneAtATimeTwentyFiveStepsApart) {
  Hold(key::kLeft);
  Hold(key::kDown);
  Hold(key::kRight);
  // A press must restart the timer. Left at 17, the lock would end after 8 steps and not after 25.
  game.loop.StopLockTimer = 17;  // wherever the timer stood
  Keys();
  // The keys are tried in the order Left, Down, Right, and the first press sets the lock that
  // refuses the other two in the same pass.
  EXPECT_EQ(Ready(), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(game.machine.lever.StopLock, 1);
  EXPECT_EQ(game.loop.StopLockTimer, 0);
  EXPECT_EQ(game.machine.reels.StopPresses, 1);
  ASSERT_EQ(io.events.size(), 1u);
  EXPECT_EQ(io.events[0], (testing::SoundEvent{"start", "stop1", machine::kSoundOnce}));

  Steps(24);
  Keys();
  // 24 steps are one too few; the lock opens on the 25th, and the key still held then stops the
  // next reel.
  EXPECT_EQ(Ready(), (std::vector<int>{0, 1, 1}));
  Steps(1);
  Keys();
  EXPECT_EQ(Ready(), (std::vector<int>{0, 0, 1}));
  Steps(25);
  Keys();
  EXPECT_EQ(Ready(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(game.machine.reels.StopPresses, 3);
}

TEST_F(StopPressTest, RefusedPresses) {
  struct Case {
    const char* what;
    std::function<void(Game&, testing::TestPlatform&)> setup;
  };
  const Case cases[] = {
      {"already used",
       [](Game& g, testing::TestPlatform&) { g.machine.lever.StopKeyReady[0] = 0; }},
      {"button unlit",
       [](Game& g, testing::TestPlatform&) { g.machine.lever.StopButtonLamp[0] = 0; }},
      {"locked", [](Game& g, testing::TestPlatform&) { g.machine.lever.StopLock = 1; }},
      {"window inactive", [](Game&, testing::TestPlatform& p) { p.SetWindowActive(false); }},
  };
  for (const Case& c : cases) {
    SetUp();
    // The lines of SetUp above set neither the lock nor the window, so both are put back by hand
    // before the next case changes them.
    game.machine.lever.StopLock = 0;
    platform.SetWindowActive(true);
    c.setup(game, platform);
    Hold(key::kLeft);
    EXPECT_FALSE(AcceptStopPress(game, platform, io, 0)) << c.what;
    EXPECT_EQ(game.machine.reels.StopPresses, 0) << c.what;
  }
}

TEST_F(StopPressTest, SpaceStopsTheNextReadyKey) {
  game.machine.lever.LeverAccepted = 1;
  // Left is used, so Space has to pass over it and take Down.
  game.machine.lever.StopKeyReady[0] = 0;
  Hold(key::kSpace);
  HandleSpaceKey(game, platform, io);
  EXPECT_EQ(Ready(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(game.machine.lever.StopLock, 1);
  // Space is still held and Right is ready, so the lock alone keeps this second call from stopping
  // another reel.
  HandleSpaceKey(game, platform, io);  // locked now
  EXPECT_EQ(Ready(), (std::vector<int>{0, 0, 1}));
}

TEST_F(StopPressTest, SpaceWithTheWindowInactiveDoesNothingUnlessAutoplay) {
  platform.SetWindowActive(false);
  Hold(key::kSpace);
  HandleSpaceKey(game, platform, io);
  EXPECT_EQ(Ready(), (std::vector<int>{1, 1, 1}));
  game.controls.AutoPlay = 1;
  HandleSpaceKey(game, platform, io);
  // Autoplay works without an active window, and the same call now stops the first ready reel.
  EXPECT_EQ(Ready(), (std::vector<int>{0, 1, 1}));
}

TEST_F(StopPressTest, SpaceTakesTheLeverWhenTheReelsAreIdle) {
  // With the reels idle Space acts as the lever, so it takes the bet as Up would and needs the
  // same three credits.
  game.machine.reels.ReelsSpinning = 0;
  for (int k = 0; k < 3; ++k) game.machine.lever.StopKeyReady[k] = 0;
  game.machine.state.Credit = 3;
  Hold(key::kSpace);
  HandleSpaceKey(game, platform, io);
  EXPECT_EQ(game.machine.lever.LeverAccepted, 1);
  EXPECT_EQ(game.machine.state.Betting, 1);
}

}  // namespace
}  // namespace kirinuma::presentation
