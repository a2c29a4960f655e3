/*
 * Drives the machine's BIG functions against a ScriptedIo and compares the state and the logged
 * sounds with exact expectations. The BigRun tests play whole games through Pass(), which calls
 * the stage functions and the timed steps in a fixed order; the plain tests set up a Machine by
 * hand and call the function under test directly. A started sound keeps playing until the test
 * calls FinishSound, so the test decides when a stage that waits for a sound may go on. Many tests
 * clear io.events just before the pass they look at, because the log otherwise still holds the
 * sounds of the setup.
 */
#include "machine/big_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "machine/medals.h"
#include "machine/reel_motion.h"
#include "support/scripted_io.h"

namespace kirinuma::machine {
namespace {

using testing::ScriptedIo;
using testing::SoundEvent;

// Searches everything logged since the last clear, so an earlier start still counts. Only the
// operation and the key are compared, not whether the sound loops.
bool Started(const ScriptedIo& io, const std::string& key) {
  return std::any_of(io.events.begin(), io.events.end(),
                     [&](const SoundEvent& e) { return e.op == "start" && e.key == key; });
}

// The BIG's part of the frame and the steps around it, in the loop's order:
// the BIG's upkeep, the end of a game, the bonus-won stage, then the steps
// with the reels, the payout and the 3-step timer's count-down.
class BigRun : public ::testing::Test {
 protected:
  BigRun() { io.UseSeed(11); }  // the lamp hints of the payouts; scripts come first

  void Step() {
    StepReels(m, io);
    PayoutStep(m, io);
    // The count runs on across passes: three calls of Pass() give one tick, just as one Pass(3)
    // does.
    if (++steps_ % 3 == 0) HintCountdownTick(m);
  }

  // The three stage functions run once, however many steps follow. What the steps change is
  // therefore seen by the stages only in the next pass, so Pass(20) is not the same as twenty
  // calls of Pass().
  void Pass(int steps = 1) {
    UpdateBigStage(m, io);
    EndGameWhenStopped(m, io);
    AdvanceBonusWon(m, io);
    for (int i = 0; i < steps; ++i) Step();
  }

  // A hit has just been won in a normal game of the given mode; the decision
  // sound and the fanfare play out and the BIG begins.
  void WinBonus(int mode) {
    m.state.Mode = mode;
    m.state.BigRound = 1;
    m.state.RoundGame = 0;
    // No decision sound is playing here, so the first pass goes straight to stage 2 and the
    // fanfare. The second pass, after the fanfare has been finished, sets BigState to 1.
    m.state.BonusWonStage = 1;
    Pass();
    io.FinishSound("nuvo_big_fanfare");
    Pass();
    // A failed ASSERT returns from this helper only; the calling test would carry on.
    ASSERT_EQ(m.state.BigState, 1);
  }

  // A BIG game from its bet to its start.
  void StartBig() {
    m.state.Betting = 1;
    m.state.BetCount = 0;
    // Puts in three medals a game, which is where the 90 coins in over 30 games come from.
    for (int tick = 0; tick < 4; ++tick) BetStep(m, io);
    m.state.Betting = 0;
    StartBigGame(m, io);
    StartReels(m);
  }

  // The three stops, and the frame that sees every reel at rest.
  void StopAndEnd() {
    Pass(50);
    for (int key = 0; key < 3; ++key) {
      // EndGameWhenStopped waits as long as any key is still marked ready, so each flag is cleared
      // along with its press.
      m.lever.StopKeyReady[key] = 0;
      PressStop(m);
      Pass(25);
    }
    // The last reel comes to rest in the steps of the pass before, after that pass has already
    // called EndGameWhenStopped. One more pass is needed for the end of the game to be noticed.
    Pass();
  }

  void PlayBigGames(int games) {
    for (int g = 0; g < games; ++g) {
      StartBig();
      StopAndEnd();
      // Twenty steps are enough for 15 medals at one a step and for PaidCount to reach -1, its
      // value after a payout.
      Pass(20);  // its payout
    }
  }

  Machine m;
  ScriptedIo io;
  int steps_ = 0;
};

TEST_F(BigRun, ThirtyGamesInFifteenRoundsThenBackToNormalPlay) {
  m.state.Credit = 100;
  m.state.RemainingRt = 77;
  m.state.GamesSinceBig = 40;
  WinBonus(1);
  for (int game = 1; game <= 30; ++game) {
    StartBig();
    // Two games make a round: games 1 and 2 give round 1, game 3 gives round 2, games 29 and 30
    // give round 15.
    EXPECT_EQ(m.state.BigRound, (game + 1) / 2) << "game " << game;
    EXPECT_EQ(m.state.GamePayout, 15);
    StopAndEnd();
    // Game 30 is left out because its end puts BigState at 0 for a single frame, and another pass
    // here would already move on to 2.
    if (game < 30) {
      EXPECT_EQ(m.state.BigState, 1) << "game " << game;
      Pass(20);
    }
  }
  EXPECT_EQ(m.state.BigState, 0);  // the one frame before the BIG is over
  Pass();
  EXPECT_EQ(m.state.BigState, 2);
  Pass(20);
  io.FinishSound("nuvo_big_end");
  Pass();
  EXPECT_EQ(m.state.BigState, 0);
  EXPECT_EQ(m.state.BigRound, 0);
  EXPECT_EQ(m.state.GamesSinceBig, 0);
  EXPECT_EQ(m.state.RemainingRt, 77);
  // Each game takes 3 medals and pays 15, a gain of 12, so 100 credits become 460. The payout of
  // game 30 is included, as it runs during the end jingle.
  EXPECT_EQ(m.state.Credit, 100 + 30 * 12);
  EXPECT_EQ(m.state.CoinsIn, 90);
  EXPECT_EQ(m.state.CoinsOut, 450);
}

TEST_F(BigRun, JacInJingleStartsWithGame29AndTheJacLoopFollowsIt) {
  WinBonus(1);
  // 28 games fill 14 rounds, so the next game opens round 15.
  PlayBigGames(28);
  EXPECT_FALSE(Started(io, "nuvo_big_jacin"));

  io.events.clear();
  StartBig();
  EXPECT_EQ(m.state.BigRound, 15);
  std::vector<SoundEvent> expected{{"halt", "nuvo_big_bg", 0},
                                   {"halt", "nuvo_bigsp_bg", 0},
                                   {"halt", "Nuvo_SPBIG_BG", 0},
                                   {"start", "nuvo_big_jacin", kSoundOnce}};
  // StartBigGame is the last call in StartBig that is given io, so its four events stand at the
  // end of the log, whatever the bets logged before them.
  std::vector<SoundEvent> start_sounds(io.events.end() - 4, io.events.end());
  EXPECT_EQ(start_sounds, expected);

  Pass(5);
  EXPECT_FALSE(Started(io, "nuvo_big_jac"));
  io.FinishSound("nuvo_big_jacin");
  io.events.clear();
  Pass();
  // UpdateBigStage comes first in a pass, so the loop must be the very first event once the jingle
  // is over.
  EXPECT_EQ(io.events.front(), (SoundEvent{"start", "nuvo_big_jac", kSoundLoop}));
  Pass();
  // Counts over two passes: the second finds the loop playing and must not start it again.
  EXPECT_EQ(std::count(io.events.begin(), io.events.end(),
                       SoundEvent{"start", "nuvo_big_jac", kSoundLoop}),
            1);

  StopAndEnd();
  Pass(20);
  io.events.clear();
  StartBig();  // game 30 does not start the jingle again
  EXPECT_FALSE(Started(io, "nuvo_big_jacin"));
}

TEST_F(BigRun, TheLastGameLeavesOneFrameOfBigStateZeroThenPaysOverTheEndJingle) {
  WinBonus(1);
  PlayBigGames(29);
  // The jingle has been left playing through game 29; finishing it lets the next pass start the
  // JAC loop before game 30.
  io.FinishSound("nuvo_big_jacin");
  Pass();
  StartBig();
  StopAndEnd();

  EXPECT_EQ(m.state.BigState, 0);
  // The reels are at rest, but the flag stays at 1 for this one frame. The next pass clears it,
  // and only then does the payout begin.
  EXPECT_EQ(m.reels.ReelsSpinning, 1);
  EXPECT_EQ(m.state.PaidCount, 0);  // no medal in that frame's step
  EXPECT_EQ(m.lever.LeverAccepted, 0);
  EXPECT_EQ(m.lever.StopLock, 1);

  io.events.clear();
  Pass();
  EXPECT_EQ(m.state.BigState, 2);
  EXPECT_EQ(m.reels.ReelsSpinning, 0);
  std::vector<SoundEvent> expected{{"halt", "nuvo_big_jac", 0},
                                   {"halt", "nuvo_bigsp_jac", 0},
                                   {"halt", "Nuvo_SPBIG_JAC", 0},
                                   {"start", "nuvo_big_end", kSoundOnce},
                                   {"start", "rstop", kSoundLoop}};
  EXPECT_EQ(io.events, expected);
  // The stage change comes before the step in the same pass, so the first medal already falls in
  // this one.
  EXPECT_EQ(m.state.PaidCount, 1);

  Pass(20);
  EXPECT_EQ(m.state.PaidCount, -1);
  EXPECT_EQ(m.state.BigState, 2);  // the jingle still holds the ending
}

TEST_F(BigRun, TheHitGamePaysWhileTheBonusIsAnnounced) {
  m.state.BigRound = 1;
  m.state.GamePayout = 15;
  m.state.PaidCount = 0;
  m.state.ReachPattern = 30;
  m.reels.ReelsSpinning = 1;
  m.reels.ReelsAtRest = 3;
  m.state.BonusWonStage = 1;
  io.StartSound("rstop2", kSoundOnce);

  // The game is ended before the steps run, so its end and all 15 medals fit into this one pass,
  // while the decision sound keeps the bonus at stage 1.
  Pass(20);
  EXPECT_EQ(m.reels.ReelsSpinning, 0);
  EXPECT_EQ(m.state.BonusWonStage, 1);  // still waiting for the decision sound
  EXPECT_EQ(m.state.PaidCount, -1);
  EXPECT_EQ(m.state.Credit, 15);
  EXPECT_FALSE(Started(io, "nuvo_big_fanfare"));

  io.FinishSound("rstop2");
  Pass();
  EXPECT_EQ(m.state.BonusWonStage, 2);
  EXPECT_EQ(m.state.Credit, 15);  // nothing more is paid
}

TEST_F(BigRun, TheJacLoopStartsAgainWhenFoundSilent) {
  WinBonus(1);
  PlayBigGames(28);
  StartBig();
  io.FinishSound("nuvo_big_jacin");
  Pass();
  StopAndEnd();
  Pass(20);  // between games 29 and 30

  // Ends the loop by hand while no game is running. The next pass has to start it again, and must
  // log nothing else.
  io.FinishSound("nuvo_big_jac");
  io.events.clear();
  Pass();
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{{"start", "nuvo_big_jac", kSoundLoop}}));
}

TEST(AdvanceBonusWon, MusicSetByModeWithOneDraw) {
  struct Case {
    int mode;
    int draw;  // -1: none is made
    MusicSetName set;
    const char* loop;
  } cases[] = {
      {1, -1, MusicSetName::kBig, "nuvo_big_bg"},
      {2, 30, MusicSetName::kSpBig, "Nuvo_SPBIG_BG"},
      {2, 31, MusicSetName::kBigSp, "nuvo_bigsp_bg"},
      {3, 60, MusicSetName::kSpBig, "Nuvo_SPBIG_BG"},
      {3, 61, MusicSetName::kBigSp, "nuvo_bigsp_bg"},
      {4, 0, MusicSetName::kSpBig, "Nuvo_SPBIG_BG"},
      {4, 100, MusicSetName::kBigSp, "nuvo_bigsp_bg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", draw " << c.draw);
    ScriptedIo io;
    if (c.draw >= 0) io.Script({c.draw});
    Machine m;
    m.state.Mode = c.mode;
    // Stage 2 with no fanfare playing counts as a fanfare that has ended, so one call gets to the
    // choice of music.
    m.state.BonusWonStage = 2;
    AdvanceBonusWon(m, io);
    EXPECT_EQ(m.state.MusicSet, c.set);
    // Either a single request with the bound 100 or, in mode 1, no request at all.
    EXPECT_EQ(io.Requested(), c.draw >= 0 ? std::vector<int>{100} : std::vector<int>{});
    EXPECT_EQ(io.events, (std::vector<SoundEvent>{{"start", c.loop, kSoundLoop}}));
  }
}

TEST(AdvanceBonusWon, DecisionSoundThenFanfareThenTheBig) {
  ScriptedIo io;
  Machine m;
  m.state.BonusWonStage = 1;
  m.display.SecondSchoolTravel = 1600;
  io.StartSound("rstop2", kSoundOnce);
  io.events.clear();

  AdvanceBonusWon(m, io);
  EXPECT_EQ(m.state.BonusWonStage, 1);
  EXPECT_TRUE(io.events.empty());

  io.FinishSound("rstop2");
  AdvanceBonusWon(m, io);
  EXPECT_EQ(m.state.BonusWonStage, 2);
  // The BIG is counted when the fanfare starts, not when the BIG begins; the count is still 1 at
  // the end of this test.
  EXPECT_EQ(m.state.BigCount, 1);
  EXPECT_EQ(m.display.SecondSchoolTravel, 0);
  EXPECT_EQ(m.state.BigState, 0);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{{"start", "nuvo_big_fanfare", kSoundOnce}}));

  // The performance has moved on during the fanfare.
  m.reels.ReelDrop = 300;
  m.display.BonusSlide = 220;
  AdvanceBonusWon(m, io);
  EXPECT_EQ(m.state.BonusWonStage, 2);

  io.FinishSound("nuvo_big_fanfare");
  AdvanceBonusWon(m, io);
  EXPECT_EQ(m.state.BonusWonStage, 0);
  EXPECT_EQ(m.state.BigState, 1);
  EXPECT_EQ(m.state.BigCount, 1);
  // Both values were set during the fanfare, after the reset at stage 2, so these zeros can only
  // come from the start of the BIG.
  EXPECT_EQ(m.reels.ReelDrop, 0);
  EXPECT_EQ(m.display.BonusSlide, 0);
  EXPECT_EQ(io.events.back(), (SoundEvent{"start", "nuvo_big_bg", kSoundLoop}));
}

TEST(MissingSounds, NeverHoldTheMachine) {
  {
    SCOPED_TRACE("decision sound and fanfare missing: the BIG starts in the same pass");
    ScriptedIo io;
    io.MarkMissing("rstop2");
    io.MarkMissing("nuvo_big_fanfare");
    Machine m;
    m.state.BonusWonStage = 1;
    // Starting a missing sound must not look like a playing one. Both waits then fall through, and
    // one call goes from stage 1 to the BIG.
    io.StartSound("rstop2", kSoundOnce);
    AdvanceBonusWon(m, io);
    EXPECT_EQ(m.state.BigState, 1);
    EXPECT_EQ(m.state.BigCount, 1);
  }
  {
    SCOPED_TRACE("fanfare missing: the BIG follows the end of the decision sound at once");
    ScriptedIo io;
    io.MarkMissing("nuvo_big_fanfare");
    Machine m;
    m.state.BonusWonStage = 1;
    AdvanceBonusWon(m, io);
    EXPECT_EQ(m.state.BonusWonStage, 0);
    EXPECT_EQ(m.state.BigState, 1);
  }
  {
    SCOPED_TRACE("JAC-in jingle missing: the JAC loop starts with game 29");
    ScriptedIo io;
    io.MarkMissing("nuvo_bigsp_jacin");
    Machine m;
    m.state.BigState = 1;
    m.state.MusicSet = MusicSetName::kBigSp;
    // Round 14 with both games played, so the next start is game 29, the first of round 15.
    m.state.BigRound = 14;
    m.state.RoundGame = 2;
    StartBigGame(m, io);
    UpdateBigStage(m, io);
    EXPECT_EQ(io.events.back(), (SoundEvent{"start", "nuvo_bigsp_jac", kSoundLoop}));
  }
  {
    SCOPED_TRACE("end jingle missing: the BIG ends in the pass that declares it over");
    ScriptedIo io;
    io.MarkMissing("Nuvo_SPBIG_END");
    Machine m;
    m.state.MusicSet = MusicSetName::kSpBig;
    // Rebuilds the single frame after game 30: round 15, BigState 0 and the reels still flagged as
    // spinning. With no jingle to wait for, one call both declares the BIG over and finishes it.
    m.state.BigRound = 15;
    m.state.BigState = 0;
    m.state.BigCount = 1;
    m.reels.ReelsSpinning = 1;
    m.lever.StopButtonArming = 1;
    UpdateBigStage(m, io);
    EXPECT_EQ(m.state.BigState, 0);
    EXPECT_EQ(m.state.BigRound, 0);
    EXPECT_EQ(m.reels.ReelsSpinning, 0);
    EXPECT_EQ(m.lever.StopButtonArming, 0);
  }
}

// The BIG's end jingle has just finished.
Machine EndingBig(int setting_hint, int big_count, int net_medals) {
  Machine m;
  m.state.BigState = 2;
  m.state.BigRound = 15;
  m.state.SettingHint = setting_hint;
  m.state.BigCount = big_count;
  m.state.NetMedalCount = net_medals;
  // Set to non-zero values, here and for GamesSinceBig, so that a test can see the end of the BIG
  // reset them.
  m.lever.LeverAccepted = 1;
  m.state.GamesSinceBig = 5;
  return m;
}

TEST(SettingHint, CountsTheNetMedalsDownAfterTheFirstBig) {
  ScriptedIo io;
  Machine m = EndingBig(1, 1, 5);
  UpdateBigStage(m, io);
  // The hint goes from 1 (drawn) to 2 (counting down) and back to 0 when the count is done;
  // BigState stays at 2 meanwhile.
  EXPECT_EQ(m.state.SettingHint, 2);
  EXPECT_EQ(m.state.BigState, 2);
  EXPECT_EQ(io.events, (std::vector<SoundEvent>{{"start", "rstop", kSoundLoop}}));

  for (int tick = 1; tick <= 5; ++tick) {
    HintCountdownTick(m);
    EXPECT_EQ(m.state.NetMedalCount, 5 - tick);
    // The update is held back after the fifth tick, so that the extra tick below meets a count of
    // 0 while the hint is still active and shows that it does not go negative.
    if (tick < 5) {
      UpdateBigStage(m, io);
      EXPECT_EQ(m.state.BigState, 2);
    }
  }
  EXPECT_EQ(io.events.size(), 1u);  // the loop is not restarted while it plays
  HintCountdownTick(m);
  EXPECT_EQ(m.state.NetMedalCount, 0);

  UpdateBigStage(m, io);
  EXPECT_EQ(m.state.SettingHint, 0);
  EXPECT_EQ(m.state.BigState, 0);
  EXPECT_EQ(m.state.BigRound, 0);
  EXPECT_EQ(m.lever.LeverAccepted, 0);
  EXPECT_EQ(m.state.GamesSinceBig, 0);
  EXPECT_EQ(io.events.back(), (SoundEvent{"halt", "rstop", 0}));

  HintCountdownTick(m);
  EXPECT_EQ(m.state.NetMedalCount, 0);
}

TEST(SettingHint, AtZeroTheLoopStartsAndStopsInOnePass) {
  ScriptedIo io;
  Machine m = EndingBig(1, 1, 0);
  // With nothing to count, the hint goes from 1 through 2 to 0 within this call, so both the start
  // and the halt of the loop are logged.
  UpdateBigStage(m, io);
  EXPECT_EQ(m.state.BigState, 0);
  EXPECT_EQ(m.state.SettingHint, 0);
  EXPECT_EQ(io.events,
            (std::vector<SoundEvent>{{"start", "rstop", kSoundLoop}, {"halt", "rstop", 0}}));
}

TEST(SettingHint, NoCountDownWithoutTheHintOrAfterALaterBig) {
  struct Case {
    const char* name;
    int setting_hint, big_count;
  } cases[] = {{"no hint drawn", 0, 1}, {"second BIG", 1, 2}};
  for (const Case& c : cases) {
    ScriptedIo io;
    Machine m = EndingBig(c.setting_hint, c.big_count, 300);
    UpdateBigStage(m, io);
    EXPECT_EQ(m.state.BigState, 0) << c.name;
    // A later BIG does not use the hint up: it stays at 1 instead of going to 2, and the tick
    // below then leaves the 300 medals alone.
    EXPECT_EQ(m.state.SettingHint, c.setting_hint) << c.name;
    EXPECT_TRUE(io.events.empty()) << c.name;
    HintCountdownTick(m);
    EXPECT_EQ(m.state.NetMedalCount, 300) << c.name;
  }
}

TEST(EndGameWhenStopped, HaltsTheGamesLoopAndLocksTheNextLever) {
  struct Case {
    int reach_pattern, double_reach, start_mode;
    const char* loop;
  } cases[] = {
      {0, 0, 1, "nuvo_rot"},
      {0, 1, 3, "nuvo_rot2"},
      {30, 0, 2, "nuvo_single_rch"},
      {11, 1, 1, "nuvo_double_rch"},
  };
  // Without a reach pattern the start mode picks the loop, and DoubleReach has no say (second
  // case). With a pattern, DoubleReach chooses between the single and the double loop.
  for (const Case& c : cases) {
    ScriptedIo io;
    Machine m;
    m.state.BigRound = 1;
    m.state.ReachPattern = c.reach_pattern;
    m.state.DoubleReach = c.double_reach;
    m.state.StartMode = c.start_mode;
    m.reels.ReelsSpinning = 1;
    m.reels.ReelsAtRest = 3;
    m.lever.LeverAccepted = 1;
    m.lever.StopButtonArming = 2;
    EndGameWhenStopped(m, io);
    EXPECT_EQ(m.reels.ReelsSpinning, 0) << c.loop;
    EXPECT_EQ(m.lever.LeverAccepted, 0) << c.loop;
    EXPECT_EQ(m.lever.StopButtonArming, 0) << c.loop;
    EXPECT_EQ(m.lever.StopLock, 1) << c.loop;
    EXPECT_EQ(io.events, (std::vector<SoundEvent>{{"halt", c.loop, 0}}));
  }
}

TEST(EndGameWhenStopped, WaitsForEveryKeyAndEveryReel) {
  struct Case {
    const char* name;
    // A ready_key of -1 leaves all keys used. Each case breaks just one of the three conditions
    // for ending a game.
    int ready_key, at_rest, spinning;
  } cases[] = {
      {"a stop key unused", 2, 3, 1},
      {"reel 2 still running", -1, 2, 1},
      {"already ended", -1, 3, 0},
  };
  for (const Case& c : cases) {
    ScriptedIo io;
    Machine m;
    if (c.ready_key >= 0) m.lever.StopKeyReady[c.ready_key] = 1;
    m.reels.ReelsAtRest = c.at_rest;
    m.reels.ReelsSpinning = c.spinning;
    m.lever.LeverAccepted = 1;
    EndGameWhenStopped(m, io);
    EXPECT_EQ(m.reels.ReelsSpinning, c.spinning) << c.name;
    // Matters most for the game that has already ended: a lever accepted since then must not be
    // cancelled by a second ending.
    EXPECT_EQ(m.lever.LeverAccepted, 1) << c.name;
    EXPECT_EQ(m.lever.StopLock, 0) << c.name;
    EXPECT_TRUE(io.events.empty()) << c.name;
  }
}

TEST(StartBigGame, SettlesNothingAndReplaysTheRoundScene) {
  ScriptedIo io;
  Machine m;
  m.state.BigState = 1;
  m.state.BigRound = 3;
  m.state.RoundGame = 1;
  m.state.ReachPattern = 33;
  m.state.ReachLine = 3;
  m.state.DoubleReach = 1;
  m.state.PaidCount = -1;
  m.display.SceneRun15 = 40;
  m.display.ScenePan = 9;
  StartBigGame(m, io);
  EXPECT_EQ(m.state.ReachPattern, 0);
  EXPECT_EQ(m.state.ReachLine, 0);
  EXPECT_EQ(m.state.DoubleReach, 1);
  // Goes from -1 back to 0, ready for the 15 medals of this game.
  EXPECT_EQ(m.state.PaidCount, 0);
  EXPECT_EQ(m.state.GamePayout, 15);
  EXPECT_EQ(m.state.BigRound, 3);
  EXPECT_EQ(m.state.RoundGame, 2);
  EXPECT_EQ(m.display.SceneRun15, 0);
  EXPECT_EQ(m.display.ScenePan, 0);
  EXPECT_TRUE(io.Requested().empty());
  EXPECT_TRUE(io.events.empty());
  StartBigGame(m, io);
  // The first call took the second game of round 3, so this one moves to round 4 and starts again
  // at game 1.
  EXPECT_EQ(m.state.BigRound, 4);
  EXPECT_EQ(m.state.RoundGame, 1);
}

}  // namespace
}  // namespace kirinuma::machine
