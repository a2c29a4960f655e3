// One pass of the main loop: its order, its exits, the display-mode switch
// and whole runs on the scripted platform.
#include "presentation/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "loop_fixture.h"

namespace kirinuma::presentation {
namespace {

namespace key = platform::key;
constexpr int kF3 = key::kF1 + 2, kF7 = key::kF1 + 6;

class MainLoopTest : public LoopFixture {
 protected:
  // The ops recorded since `from`, in order.
  std::vector<std::string> Ops(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < platform.calls.size(); ++i) out.push_back(platform.calls[i].op);
    return out;
  }
  // One pass with Ctrl+key held; both keys are up for the next pass, whose
  // release acts.
  void PressCtrl(int f_key) {
    Hold(key::kCtrlLeft);
    Hold(f_key);
    Pass();
    Release(key::kCtrlLeft);
    Release(f_key);
  }
  // PressCtrl, then the release pass; returns the index of the release
  // pass's first call.
  size_t TapCtrl(int f_key) {
    PressCtrl(f_key);
    const size_t from = platform.calls.size();
    Pass();
    return from;
  }
  void ExpectEverySlotHoldsItsOwnFile() const {
    for (const AssetEntry& e : kPictureTable) {
      if (e.slot >= 0) {
        EXPECT_EQ(platform.ImagePath(game.assets.Picture[e.slot]), e.path);
      }
    }
    for (const AssetEntry& e : kSoundTable) {
      if (e.slot >= 0) {
        EXPECT_EQ(platform.SoundPath(game.assets.Sound[e.slot]), e.path);
      }
    }
  }
};

TEST_F(MainLoopTest, SetUpDrawsToTheBackScreenAndLoadsEverything) {
  StartGame();
  EXPECT_EQ(platform.calls.front().op, "StartLibrary");
  EXPECT_EQ(platform.calls[1].op, "SelectTargetScreen");
  EXPECT_EQ(platform.calls[1].args[0], platform::kBackScreen);
  EXPECT_EQ(platform.loaded_images(), 91);
  EXPECT_EQ(platform.loaded_sounds(), 28);
  EXPECT_EQ(game.machine.state.Money, 100000);
  EXPECT_EQ(game.machine.state.Credit, 0);
  EXPECT_EQ(game.controls.DataPanelShown, 1);
  EXPECT_EQ(game.controls.StatusLineShown, 0);
  EXPECT_EQ(game.controls.AutoPlay, 0);
}

TEST_F(MainLoopTest, APassDrawsTheCabinetFirstAndEndsWithSleepPresentErase) {
  StartGame();
  const size_t from = platform.calls.size();
  EXPECT_TRUE(Pass());
  const auto ops = Ops(from);
  ASSERT_GE(ops.size(), 5u);
  EXPECT_EQ(ops.front(), "PumpWindowMessages");
  const auto& blit = platform.calls[from + 1];
  EXPECT_EQ(blit.op, "BlitImage");
  EXPECT_EQ(blit.text, "./img/dai/nuvo/wak.bmp");
  EXPECT_EQ(blit.args, (std::vector<long long>{0, 0, PictureHandle(game.assets, "wak"), 0}));
  const std::vector<std::string> tail(ops.end() - 3, ops.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Sleep", "PresentFrame", "EraseTargetScreen"}));
  EXPECT_EQ(platform.calls[platform.calls.size() - 3].args[0], 5);
}

TEST_F(MainLoopTest, FirstPassRunsNoStepTheNextCountsFromItsReading) {
  StartGame();
  platform.AdvanceClock(5'000'000);  // whatever the clock reads
  Pass();
  EXPECT_EQ(game.loop.StepsRun, 0);
  Pass();  // 5 ms sleep + 16.667 ms present = 108 units
  EXPECT_EQ(game.loop.StepsRun, 1);
  EXPECT_EQ(game.loop.StepAccumulator, 8);
}

TEST_F(MainLoopTest, APictureMissingAtStartEndsTheLoopAtItsHeadWithNoFrame) {
  platform.FailPath("./img/dai/nuvo/bg.BMP");
  platform.StartLibrary();
  ::testing::internal::CaptureStderr();
  const int result = RunSlotMachine(game, platform);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(err, "kirinuma: cannot load picture ./img/dai/nuvo/bg.BMP: no such file\n");
  EXPECT_EQ(platform.presents, 1);  // the loading picture only
  EXPECT_EQ(platform.CountCalls("PumpWindowMessages"), 0);
  const auto ops = Ops(platform.calls.size() - 3);
  EXPECT_EQ(ops, (std::vector<std::string>{"ReleaseAllSounds", "ReleaseAllImages", "HaltMusic"}));
}

TEST_F(MainLoopTest, AClosedWindowEndsTheLoopAtItsHead) {
  StartGame();
  Pass();
  platform.CloseWindow();
  const size_t from = platform.calls.size();
  EXPECT_FALSE(Pass());
  EXPECT_EQ(Ops(from), (std::vector<std::string>{"PumpWindowMessages"}));
}

TEST_F(MainLoopTest, QuitEndsTheLoopAtTheEndOfItsPass) {
  StartGame();
  Pass();
  Hold(key::kCtrlLeft);
  Hold(kF3);
  EXPECT_TRUE(Pass());
  Release(kF3);
  const std::int64_t steps = game.loop.StepsRun;
  const int presents = platform.presents;
  EXPECT_FALSE(Pass());
  EXPECT_EQ(platform.presents, presents + 1);
  EXPECT_GT(game.loop.StepsRun, steps);
  EXPECT_EQ(game.loop.QuitRequested, 1);
}

TEST_F(MainLoopTest, CleanUpReleasesEverythingAndStopsTheMusic) {
  StartGame();
  Hold(key::kCtrlRight);
  Hold(kF3);
  EXPECT_TRUE(Pass());
  Release(kF3);
  EXPECT_FALSE(Pass());
  CleanUpGame(game, platform);
  EXPECT_EQ(platform.loaded_images(), 0);
  EXPECT_EQ(platform.loaded_sounds(), 0);
  EXPECT_EQ(platform.CountCalls("HaltMusic"), 1);
}

TEST_F(MainLoopTest, DisplaySwitchReleasesAtOnceAndReloadsAtTheEndOfThePass) {
  StartGame();
  Pass();
  const size_t from = TapCtrl(kF7);
  const auto ops = Ops(from);
  const auto at = [&](const std::string& op, size_t start = 0) {
    return std::find(ops.begin() + start, ops.end(), op) - ops.begin();
  };
  const size_t change = at("ChangeWindowMode");
  ASSERT_LT(change, ops.size());
  EXPECT_EQ(platform.calls[from + change].args[0], 0);
  EXPECT_EQ(ops[change + 1], "ShowMouseCursor");
  EXPECT_EQ(ops[change + 2], "ReleaseAllSounds");
  EXPECT_EQ(ops[change + 3], "ReleaseAllImages");
  EXPECT_EQ(ops[change + 4], "BlitImage");  // the cabinet, with a stale handle
  const size_t present = at("PresentFrame", change);
  EXPECT_EQ(ops[present + 1], "EraseTargetScreen");
  EXPECT_EQ(ops[present + 2], "EraseTargetScreen");
  EXPECT_EQ(ops[present + 3], "LoadImageFile");  // full screen now: no window style
  EXPECT_EQ(ops.back(), "SelectTargetScreen");
  EXPECT_EQ(platform.calls.back().args[0], platform::kBackScreen);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "LoadImageFile"), 90);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "LoadSoundFile"), 28);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "RemoveSystemMenu"), 0);
  EXPECT_EQ(game.loop.Windowed, 0);
  EXPECT_EQ(platform.windowed, 0);
  EXPECT_EQ(game.loop.ReloadPending, 0);
  EXPECT_FALSE(game.loop.StepReferenceSet);
  EXPECT_EQ(game.loop.StepAccumulator, 0);

  // The clock restarts: the next pass only takes the reference.
  const std::int64_t steps = game.loop.StepsRun;
  platform.AdvanceClock(2'000'000);
  Pass();
  EXPECT_EQ(game.loop.StepsRun, steps);
  Pass();
  EXPECT_EQ(game.loop.StepsRun, steps + 1);

  // Back to a window: the window style is taken off again.
  const size_t back = TapCtrl(kF7);
  const auto ops2 = Ops(back);
  const size_t present2 = std::find(ops2.begin(), ops2.end(), "PresentFrame") - ops2.begin();
  EXPECT_EQ(ops2[present2 + 2], "EraseTargetScreen");
  EXPECT_EQ(ops2[present2 + 3], "RemoveSystemMenu");
  EXPECT_EQ(game.loop.Windowed, 1);

  EXPECT_EQ(platform.loaded_images(), 90);  // the loading picture is not reloaded
  EXPECT_EQ(platform.loaded_sounds(), 28);
  ExpectEverySlotHoldsItsOwnFile();
  EXPECT_EQ(platform.font_height, 10);
  EXPECT_EQ(platform.font_weight, 0);
}

// A mode change the platform cannot make leaves Windowed saying what the
// window is, in either direction: the pass still releases and reloads
// everything, the style step follows the real mode, and the next Ctrl+F7 asks
// for the same change again.
TEST_F(MainLoopTest, AFailedModeChangeLeavesWindowedAsTheWindowIs) {
  StartGame();
  Pass();
  // Ctrl+F7 tapped: the mode asked for, and how often the window style was
  // taken off and a picture loaded in those passes.
  struct Switch {
    long long asked = -1;
    int style = 0, pictures = 0;
  };
  const auto tap_switch = [&] {
    const size_t from = TapCtrl(kF7);
    Switch sw;
    for (size_t i = from; i < platform.calls.size(); ++i) {
      const testing::PlatformCall& c = platform.calls[i];
      if (c.op == "ChangeWindowMode") sw.asked = c.args[0];
      sw.style += c.op == "RemoveSystemMenu";
      sw.pictures += c.op == "LoadImageFile";
    }
    return sw;
  };
  for (const int from_mode : {1, 0}) {
    SCOPED_TRACE(from_mode);
    ASSERT_EQ(game.loop.Windowed, from_mode);
    platform.SetWindowModeFails(true);
    Switch sw = tap_switch();
    EXPECT_EQ(sw.asked, 1 - from_mode);
    EXPECT_EQ(game.loop.Windowed, from_mode);
    EXPECT_EQ(platform.windowed, from_mode);
    EXPECT_EQ(sw.style, from_mode);
    EXPECT_EQ(sw.pictures, 90);
    EXPECT_EQ(game.loop.ReloadPending, 0);
    ExpectEverySlotHoldsItsOwnFile();

    platform.SetWindowModeFails(false);
    sw = tap_switch();
    EXPECT_EQ(sw.asked, 1 - from_mode);
    EXPECT_EQ(game.loop.Windowed, 1 - from_mode);
    EXPECT_EQ(platform.windowed, 1 - from_mode);
    EXPECT_EQ(sw.style, 1 - from_mode);
  }
}

TEST_F(MainLoopTest, TheSwitchPassRunsTheStepsDueSinceThePassBefore) {
  StartGame();
  Pass();
  Pass();
  PressCtrl(kF7);
  // The time up to the switch still turns into steps in the switch pass;
  // only the reload's time is lost.
  platform.AdvanceClock(1'000'000);
  const std::int64_t steps = game.loop.StepsRun;
  Pass();
  ASSERT_EQ(game.loop.Windowed, 0);
  EXPECT_GE(game.loop.StepsRun, steps + 50);
}

TEST_F(MainLoopTest, SoundWaitsHoldForTheSwitchPassAndPassOnceEverythingIsReloaded) {
  StartGame();
  Pass();
  PressCtrl(kF7);
  // A won bonus waits for the decision sound, which has ended.
  game.machine.state.BonusWonStage = 1;
  Pass();
  ASSERT_EQ(game.loop.Windowed, 0);
  EXPECT_EQ(game.machine.state.BonusWonStage, 1) << "released sounds count as playing";
  EXPECT_EQ(game.machine.state.BigCount, 0);

  Pass();  // reloaded and silent: the fanfare starts, and plays
  EXPECT_EQ(game.machine.state.BonusWonStage, 2);
  EXPECT_EQ(game.machine.state.BigCount, 1);
  EXPECT_EQ(platform.QuerySoundPlaying(SoundHandle(game.assets, "nuvo_big_fanfare")), 1);
}

TEST_F(MainLoopTest, APictureMissingAtTheReloadEndsTheLoopAtTheNextHead) {
  StartGame();
  Pass();
  platform.FailPath("./img/dai/nuvo/en-gyo6.bmp");
  ::testing::internal::CaptureStderr();
  Hold(key::kCtrlLeft);
  Hold(kF7);
  Pass();
  Release(kF7);
  EXPECT_TRUE(Pass());  // the switch pass itself runs to its end
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "kirinuma: cannot load picture ./img/dai/nuvo/en-gyo6.bmp: no such file\n");
  EXPECT_EQ(game.loop.PictureFailed, 1);
  const int presents = platform.presents;
  EXPECT_FALSE(Pass());
  EXPECT_EQ(platform.presents, presents);
}

TEST_F(MainLoopTest, RefusedSwitchWhileTheReelsSpinChangesNothing) {
  StartGame();
  Pass();
  game.machine.reels.ReelsSpinning = 1;
  for (int& ready : game.machine.lever.StopKeyReady) ready = 1;  // the game cannot end
  const size_t from = TapCtrl(kF7);
  const auto ops = Ops(from);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "ChangeWindowMode"), 0);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "LoadImageFile"), 0);
  EXPECT_EQ(game.controls.KeyLatch[6], 0);
}

// --- Whole runs ---------------------------------------------------------------

class RunTest : public LoopFixture {
 protected:
  // Once-sounds (the decision sound, the fanfare, the jingles) end by
  // themselves, as on a real device.
  void SetUp() override {
    LoopFixture::SetUp();
    platform.once_sound_us = 2'000'000;
  }
  void Run(int passes) {
    for (int i = 0; i < passes; ++i) ASSERT_TRUE(Pass()) << "pass " << i;
  }
};

TEST_F(RunTest, AutoplayPlaysGameAfterGameWithoutRecording) {
  StartGame();
  platform.record = false;
  platform.calls.clear();
  game.controls.AutoPlay = 1;
  Run(3000);  // about a minute of play
  EXPECT_TRUE(platform.calls.empty());
  const machine::MachineState& s = game.machine.state;
  EXPECT_GE(s.TotalGames, 5);
  // Every medal is accounted for: bought, bet and paid.
  const int purchases = (100000 - s.Money) / 1000;
  const int still_coming = s.PurchaseRunning ? 50 - s.PurchasedCredits : 0;
  EXPECT_GE(purchases, 1);
  EXPECT_EQ(s.Credit, purchases * 50 - still_coming - s.CoinsIn + s.CoinsOut);
}

TEST_F(RunTest, AutoplayPlaysThroughABigAndBackToNormalPlay) {
  StartGame();
  platform.record = false;
  game.controls.AutoPlay = 1;
  const machine::MachineState& s = game.machine.state;
  bool in_big = false;
  int passes = 0;
  for (; passes < 400'000; ++passes) {
    ASSERT_TRUE(Pass());
    in_big = in_big || s.BigState == 1;
    if (in_big && s.BigState == 0 && s.BonusWonStage == 0) break;
  }
  EXPECT_TRUE(in_big);
  EXPECT_LT(passes, 400'000);
  EXPECT_EQ(s.BigCount, 1);
}

TEST_F(RunTest, AMissingSoundLeavesTheGamePlayable) {
  // Without the decision sound and the fanfare the bonus goes on at once.
  platform.FailPath("./sound/dai/nuvo/rstop2.WAV");
  platform.FailPath("./sound/dai/nuvo/nuvo_big_fanfare.mp3");
  platform.once_sound_us = -1;  // every sound that did load plays for ever
  StartGame();
  EXPECT_EQ(game.loop.PictureFailed, 0);
  EXPECT_EQ(SoundHandle(game.assets, "rstop2"), kNoHandle);
  platform.record = false;
  game.controls.AutoPlay = 1;
  const machine::MachineState& s = game.machine.state;
  int passes = 0;
  while (s.BigState != 1 && passes < 400'000) {
    ASSERT_TRUE(Pass());
    ++passes;
  }
  EXPECT_EQ(s.BigState, 1) << "the BIG began without its sounds";
  EXPECT_GE(s.TotalGames, 5);
}

// A switch of the display mode while medals are paid: the release silences
// "rstop", the payout goes on one medal a step in the switch pass itself, the
// pass after the reload runs no step, and the rest of the medals are paid
// without "rstop", which nothing starts again.
TEST_F(RunTest, ADisplaySwitchDuringAPayoutPaysOnWithoutItsSound) {
  StartGame();
  platform.record = false;
  game.controls.AutoPlay = 1;
  machine::MachineState& s = game.machine.state;
  const auto rstop = [&] { return SoundHandle(game.assets, "rstop"); };
  int passes = 0;
  // Autoplay until a game outside the BIG begins to pay its 15 medals.
  while (!(s.BigState == 0 && s.GamePayout == 15 && s.PaidCount == 1) && passes < 400'000) {
    ASSERT_TRUE(Pass());
    ++passes;
  }
  ASSERT_EQ(s.PaidCount, 1) << "no payout of 15 within " << passes << " passes";
  game.controls.AutoPlay = 0;
  const int paid_before = s.CoinsOut - 1;
  EXPECT_EQ(platform.QuerySoundPlaying(rstop()), 1);

  Hold(key::kCtrlLeft);
  Hold(kF7);
  ASSERT_TRUE(Pass());
  Release(key::kCtrlLeft);
  Release(kF7);
  const int paid_at_switch = s.PaidCount;
  platform.record = true;
  const size_t from = platform.calls.size();
  ASSERT_TRUE(Pass());  // the switch pass
  ASSERT_EQ(game.loop.Windowed, 0);
  EXPECT_GT(s.PaidCount, paid_at_switch) << "the payout went on in the switch pass";
  EXPECT_EQ(platform.QuerySoundPlaying(rstop()), 0) << "released, then loaded again silent";

  const std::int64_t steps = game.loop.StepsRun;
  const int paid_after_switch = s.PaidCount;
  ASSERT_TRUE(Pass());
  EXPECT_EQ(game.loop.StepsRun, steps) << "the first pass after the reload runs no step";
  EXPECT_EQ(s.PaidCount, paid_after_switch);

  for (int rest = 0; s.PaidCount != -1 && rest < 100; ++rest) {
    ASSERT_TRUE(Pass());
    EXPECT_EQ(platform.QuerySoundPlaying(rstop()), 0);
  }
  EXPECT_EQ(s.PaidCount, -1);
  EXPECT_EQ(s.CoinsOut - paid_before, 15) << "every medal paid, once";
  int rstop_starts = 0;
  for (size_t i = from; i < platform.calls.size(); ++i) {
    const testing::PlatformCall& c = platform.calls[i];
    rstop_starts += c.op == "StartSound" && c.args[0] == rstop();
  }
  EXPECT_EQ(rstop_starts, 0);
}

TEST_F(RunTest, HeldKeysPlayAWholeGame) {
  StartGame();
  platform.record = false;
  game.machine.state.Credit = 3;
  Hold(key::kUp);
  Hold(key::kLeft);
  Hold(key::kDown);
  Hold(key::kRight);
  int passes = 0;
  while (game.machine.state.TotalGames == 0 && passes < 1000) {
    ASSERT_TRUE(Pass());
    ++passes;
  }
  ASSERT_EQ(game.machine.state.TotalGames, 1);
  Release(key::kUp);
  while (game.machine.reels.ReelsSpinning == 1 && passes < 2000) {
    ASSERT_TRUE(Pass());
    ++passes;
  }
  EXPECT_EQ(game.machine.reels.ReelsSpinning, 0);
  EXPECT_EQ(game.machine.reels.StopPresses, 3);
  EXPECT_EQ(game.machine.state.CoinsIn, 3);
}

TEST_F(RunTest, AfterAGameUpTakesTheNextLeverAtOnceAndSpaceOnceTheLockClears) {
  StartGame();
  platform.record = false;
  game.machine.state.Credit = 60;
  machine::LeverState& lever = game.machine.lever;
  for (int k : {key::kLeft, key::kDown, key::kRight}) Hold(k);
  // Plays one game with the lever key held. Returns the passes from the
  // game's end to the next lever, and the first of those passes that began
  // with the stop lock clear. With `fresh_lock` the lock at the end has a
  // whole 25 steps still to run.
  struct Next {
    int lever_pass = 0, first_clear_pass = 0;
  };
  const auto play = [&](int lever_key, bool fresh_lock) {
    Hold(lever_key);
    const int games = game.machine.state.TotalGames;
    while (game.machine.state.TotalGames == games) Pass();
    while (lever.LeverAccepted == 1) Pass();  // the game runs to its end
    if (fresh_lock) {
      lever.StopLock = 1;
      game.loop.StopLockTimer = 0;
    }
    Next next;
    for (int pass = 1; lever.LeverAccepted == 0 && pass < 100; ++pass) {
      if (lever.StopLock == 0 && next.first_clear_pass == 0) next.first_clear_pass = pass;
      Pass();
      if (lever.LeverAccepted == 1) next.lever_pass = pass;
    }
    Release(lever_key);
    return next;
  };
  for (bool fresh_lock : {false, true}) {
    EXPECT_EQ(play(key::kUp, fresh_lock).lever_pass, 1) << fresh_lock;
    const Next space = play(key::kSpace, fresh_lock);
    EXPECT_EQ(space.lever_pass, space.first_clear_pass) << fresh_lock;
    // 25 steps at 108 units a pass end in the 24th pass.
    if (fresh_lock) {
      EXPECT_EQ(space.lever_pass, 24);
    }
  }
}

}  // namespace
}  // namespace kirinuma::presentation
