// The display window during the BIG: the round scenes, the idle pictures and
// prompt, the round number, the ending picture, and the scenes' moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "loop_fixture.h"
#include "machine/big_sequence.h"
#include "presentation/frame_hooks.h"
#include "presentation/platform_io.h"
#include "support/drawn_game.h"

namespace kirinuma::presentation {
namespace {

namespace key = platform::key;

// Turns the path in a recorded call back into the picture's table key, by a linear search of
// kPictureTable. A path missing from the table comes back as "?" plus the path, so it matches no
// expected line and the failure message still shows which picture was drawn.
std::string KeyOfPath(const std::string& path) {
  for (const AssetEntry& e : kPictureTable) {
    if (e.path == path) return std::string(e.key);
  }
  return "?" + path;
}

// One recorded drawing call as a line that reads like the drawing tables:
//   "en-gyo2 @561,116"                 whole picture, opaque
//   "en-e4[120,0 120x66] @-35,13"      part of a picture, keyed
//   "clip 81,116,561,371", "text 65535 @271,349 ..."
// A whole draw that is keyed or a part that is opaque says so.
std::string Describe(const testing::PlatformCall& c) {
  // Picks one recorded integer argument as text. The positions differ by call: both blits put the
  // target x,y first, a part adds source x,y and size in 2 to 5, and the keyed flag is argument 3
  // for a whole picture but 7 for a part.
  const auto n = [&](int i) { return std::to_string(c.args[i]); };
  if (c.op == "BlitImage") {
    return KeyOfPath(c.text) + " @" + n(0) + "," + n(1) + (c.args[3] == 0 ? "" : " keyed");
  }
  if (c.op == "BlitImagePart") {
    return KeyOfPath(c.text) + "[" + n(2) + "," + n(3) + " " + n(4) + "x" + n(5) + "] @" + n(0) +
           "," + n(1) + (c.args[7] == 1 ? "" : " opaque");
  }
  if (c.op == "SetClipRect") return "clip " + n(0) + "," + n(1) + "," + n(2) + "," + n(3);
  if (c.op == "DrawText") return "text " + n(2) + " @" + n(0) + "," + n(1) + " " + c.text;
  // Any other call is reduced to its bare name. SetTintLevels takes this way out, which is enough
  // for a test that expects no tint at all.
  return c.op;
}

// The clip takes edges, not a size: 81 + 480 = 561 and 116 + 255 = 371, so right and bottom lie
// one past the last pixel of the 480x255 window.
constexpr const char* kClipWindow = "clip 81,116,561,371";
constexpr const char* kClipScreen = "clip 0,0,640,480";
// The four background layers in drawing order with both scroll positions at 0. A test that sets a
// scroll has to spell out its own source offsets instead.
const std::vector<std::string> kBackground = {
    "bg @81,116",
    "bg-s2-480[0,0 480x255] @81,313",
    "bg-u-440[0,0 480x255] @81,116",
    "bg-s-480[0,0 480x255] @81,313",
};

// Puts the machine into a BIG by writing its state directly instead of playing up to one, so each
// test can choose round, counters and reel state freely. The helpers below record what one draw
// call did and compare it as text.
class BigDisplayTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    StartGame();
    machine::MachineState& s = game.machine.state;
    // These values stand for a BIG that has been won but has not played a game yet: round 1 with
    // no game of it counted. The round number test counts its 30 games from here.
    s.BigState = 1;
    s.BigRound = 1;
    s.RoundGame = 0;
  }

  // The drawing calls recorded since `from`, described.
  std::vector<std::string> Draws(size_t from = 0) const {
    std::vector<std::string> out;
    for (size_t i = from; i < platform.calls.size(); ++i) {
      const std::string& op = platform.calls[i].op;
      // Only calls that affect the picture are kept. Clip and tint changes count as such, so an
      // extra one breaks an exact comparison just as an extra blit would.
      if (op == "BlitImage" || op == "BlitImagePart" || op == "SetClipRect" || op == "DrawText" ||
          op == "SetTintLevels") {
        out.push_back(Describe(platform.calls[i]));
      }
    }
    return out;
  }
  std::vector<std::string> DrawBig() {
    // The log keeps growing through a test, so its length is noted before drawing and only the
    // calls after that point are described.
    const size_t from = platform.calls.size();
    DrawBigDisplay(game, platform);
    return Draws(from);
  }
  // What the round scene drew: the draws between the window clip and its
  // reset, which must enclose them once.
  std::vector<std::string> DrawScene() {
    const std::vector<std::string> draws = DrawBig();
    std::vector<std::string> scene;
    // Scans for the window clip and keeps what lies between it and the full-screen clip;
    // background and round number fall outside and are dropped. Exactly one window clip is
    // required even when the scene draws nothing, as round 8 does after its run. The checks are
    // EXPECTs, so the list is still returned after a failure.
    int clips = 0;
    bool inside = false;
    for (const std::string& d : draws) {
      if (d == kClipWindow) {
        inside = true;
        ++clips;
      } else if (d == kClipScreen) {
        inside = false;
      } else if (inside) {
        scene.push_back(d);
      }
    }
    EXPECT_EQ(clips, 1);
    EXPECT_FALSE(inside) << "the clip was not reset";
    return scene;
  }
  // The counters as a BIG game's start leaves them.
  void StartScene(int round) {
    // Sets the round, marks the reels as spinning, which StepRoundScene needs before it moves
    // anything, and zeroes every scene counter. SceneFrame is left alone, so a sheet may be at any
    // cell when a scene starts.
    game.machine.state.BigRound = round;
    game.machine.reels.ReelsSpinning = 1;
    machine::DisplayCounters& c = game.machine.display;
    c.SceneRun1 = c.SceneRun2 = c.SceneDrift2 = c.SceneRun5 = 0;
    c.SceneRun15 = c.SceneDrift15 = c.ScenePan = 0;
  }
};

// --- The round scenes ------------------------------------------------------

struct SceneCase {
  // One row of the table: the round, the counters to load, and the lines the scene must then draw.
  // A run of -1 means the scene is over; frame selects the cell in the sprite sheets.
  int round;
  int run1, run2, drift2, run5, run15, drift15, pan, frame;
  std::vector<std::string> draws;
};

TEST_F(BigDisplayTest, EachRoundDrawsItsSceneInTheTablesOrder) {
  // clang-format off
  const SceneCase cases[] = {
      // Rounds 1, 7, 13: the two swimmers from their start positions on.
      {1, 0, 0, 0, 0, 0, 0, 0, 0, {"en-gyo2 @561,116", "en-gyo1 @-600,116"}},
      {7, 100, 0, 0, 0, 0, 0, 0, 0, {"en-gyo2 @461,116", "en-gyo1 @-500,116"}},
      {13, -1, 0, 0, 0, 0, 0, 20, 0, {}},
      // Rounds 2, 8, 14: the whole panorama, the shoal, the swimmer; nothing once over.
      {2, 0, 300, 200, 0, 0, 0, 7, 3,
       {"bg2 @81,116", "en-e1[900,0 300x85] @361,300", "en-gyo3 @-100,116"}},
      {14, 0, 0, 0, 0, 0, 0, 0, 5, {"bg2 @81,116", "en-e1[1500,0 300x85] @561,300", "en-gyo3 @-400,116"}},
      {8, 0, -1, 0, 0, 0, 0, 160, 2, {}},
      // Rounds 3, 9: always drawn, over the panning panorama.
      {3, 0, 300, 200, 0, 0, 0, 40, 2,
       {"bg2[40,0 480x255] @81,116", "en-gyo3 @-300,116", "en-e2[240,0 120x85] @371,150",
        "en-e2[240,0 120x85] @550,200", "en-e2[240,0 120x85] @340,250"}},
      {9, 0, -1, 0, 0, 0, 0, 160, 5,
       {"bg2[160,0 480x255] @81,116", "en-gyo3 @-601,116", "en-e2[600,0 120x85] @571,150",
        "en-e2[600,0 120x85] @950,200", "en-e2[600,0 120x85] @540,250"}},
      // Rounds 4, 10: the whole panorama, the still shoal, the swimmer; nothing once over.
      {4, 0, 300, 200, 0, 0, 0, 7, 4, {"bg2 @81,116", "en-e3[1440,0 360x85] @120,280", "en-gyo3 @-100,116"}},
      {10, 0, -1, 0, 0, 0, 0, 160, 4, {}},
      // Rounds 5, 11: f = 13.5, each y the whole expression truncated:
      // t(f - 40) = -26 where t(f) - 40 would be -27.
      {5, 0, 0, 0, 15, 0, 0, 3, 1,
       {"bg2[3,0 480x255] @81,116", "en-e4[120,0 120x66] @-35,13", "en-e4[120,0 120x66] @-105,-26",
        "en-e4[120,0 120x66] @-185,-136", "en-e4[120,0 120x66] @35,-46", "en-e4[120,0 120x66] @-205,23",
        "en-gyo4 @-35,13"}},
      // f = 454.5
      {11, 0, 0, 0, 505, 0, 0, 101, 0,
       {"bg2[101,0 480x255] @81,116", "en-e4[0,0 120x66] @455,454", "en-e4[0,0 120x66] @385,414",
        "en-e4[0,0 120x66] @305,304", "en-e4[0,0 120x66] @525,394", "en-e4[0,0 120x66] @285,464",
        "en-gyo4 @455,454"}},
      {11, 0, 0, 0, -1, 0, 0, 160, 0, {"bg2[160,0 480x255] @81,116"}},
      // Rounds 6, 12: f = 13.5; t(460 - f) = 446 where 460 - t(f) would be 447.
      {6, 0, 0, 0, 15, 0, 0, 3, 2,
       {"bg2[3,0 480x255] @81,116", "en-e5[240,0 120x66] @585,386", "en-e5[240,0 120x66] @385,446",
        "en-e5[240,0 120x66] @435,566", "en-e5[240,0 120x66] @485,636", "en-gyo5 @485,586",
        "en-gyo5 @585,686"}},
      {12, 0, 0, 0, -1, 0, 0, 160, 2, {"bg2[160,0 480x255] @81,116"}},
      // Round 15: the panorama and the small picture that pans with it, then the two swimmers.
      {15, 0, 0, 0, 0, 100, 300, 50, 0,
       {"bg2[50,0 480x255] @81,116", "en-nuvokami-mini[0,0 120x162] @510,216", "en-gyo2 @461,116",
        "en-gyo6 @2200,116"}},
      {15, 0, 0, 0, 0, -1, 6000, 160, 0,
       {"bg2[160,0 480x255] @81,116", "en-nuvokami-mini[0,0 120x162] @400,216"}},
  };
  // clang-format on
  for (const SceneCase& c : cases) {
    // Every counter is loaded for every case, including those the round does not use, so nothing
    // carries over from the case before. Writing them directly also reaches combinations that
    // stepping would not give, such as a finished run with a pan of only 20.
    game.machine.state.BigRound = c.round;
    game.machine.reels.ReelsSpinning = 1;
    machine::DisplayCounters& d = game.machine.display;
    d.SceneRun1 = c.run1;
    d.SceneRun2 = c.run2;
    d.SceneDrift2 = c.drift2;
    d.SceneRun5 = c.run5;
    d.SceneRun15 = c.run15;
    d.SceneDrift15 = c.drift15;
    d.ScenePan = c.pan;
    game.display.SceneFrame = c.frame;
    EXPECT_EQ(DrawScene(), c.draws) << "round " << c.round;
  }
}

// The two scroll values differ so that a mix-up shows: 12 must reach both bg-s2-480 and bg-u-440,
// and 34 only bg-s-480. Round 7 reads its number at (7 - 1) * 90 = 540. The round number comes
// after the clip is reset, so it is drawn over the scene and not limited by the scene's clip.
TEST_F(BigDisplayTest, AGameDrawsTheUntintedBackgroundItsSceneClippedThenTheRoundNumber) {
  game.machine.state.StartMode = 3;  // normal play would tint the background
  game.machine.state.BigRound = 7;
  game.machine.reels.ReelsSpinning = 1;
  game.machine.display.SceneRun1 = 100;
  game.display.BackLayerScroll = 12;
  game.display.FrontLayerScroll = 34;
  const std::vector<std::string> draws = DrawBig();
  const std::vector<std::string> expected = {
      "bg @81,116",
      "bg-s2-480[12,0 480x255] @81,313",
      "bg-u-440[12,0 480x255] @81,116",
      "bg-s-480[34,0 480x255] @81,313",
      kClipWindow,
      "en-gyo2 @461,116",
      "en-gyo1 @-500,116",
      kClipScreen,
      "en-round-bg @95,120",
      "en-round[540,0 90x90] @83,135",
  };
  // Must be an ASSERT: the next line builds a range of expected.size() elements from draws, which
  // would run past the end if fewer were drawn.
  ASSERT_GE(draws.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(draws.begin(), draws.begin() + expected.size()), expected);
  // Only the roulette's digits follow.
  for (size_t i = expected.size(); i < draws.size(); ++i) {
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    EXPECT_EQ(draws[i].rfind("nuvo-digital[", 0), 0u) << draws[i];
  }
}

// With the reels stopped the scene gives way to the idle pictures, and no clip call may appear.
// The sheet offsets come from the two frame counters: 3 * 480 = 1440 for en-lucky-a and 6 * 318 =
// 1908 for en-nvo.
TEST_F(BigDisplayTest, BetweenGamesTheIdlePicturesThePromptThenTheRoundNumber) {
  game.machine.state.BigRound = 4;
  game.machine.reels.ReelsSpinning = 0;
  game.display.LuckyAFrame = 3;
  game.display.LogoFrame = 6;
  // The colours are asked of the platform because the recorded text call holds a converted screen
  // colour, not the three components.
  const std::string white = std::to_string(platform.MakeScreenColor(255, 255, 255));
  const std::string red = std::to_string(platform.MakeScreenColor(255, 0, 0));
  std::vector<std::string> expected = kBackground;
  expected.push_back("en-lucky-a[1440,0 480x255] @81,116");
  expected.push_back("en-nvo[1908,0 318x185] @150,121");
  // Six white copies of the prompt form the outline. The red text has to come last, as the copies
  // overlap it and would otherwise cover it.
  for (const char* at : {"271,349", "271,350", "271,351", "269,349", "269,350", "269,351"}) {
    expected.push_back("text " + white + " @" + at + " リールを回してね");
  }
  expected.push_back("text " + red + " @272,350 リールを回してね");
  expected.push_back("en-round-bg @95,120");
  expected.push_back("en-round[270,0 90x90] @83,135");
  const std::vector<std::string> draws = DrawBig();
  ASSERT_GE(draws.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(draws.begin(), draws.begin() + expected.size()), expected);
  for (size_t i = expected.size(); i < draws.size(); ++i) {
    EXPECT_EQ(draws[i].rfind("nuvo-digital[", 0), 0u) << draws[i];
  }
}

TEST_F(BigDisplayTest, TheRoundNumberIsOneBeforeTheFirstGameThenTheRoundOfTheGameJustPlayed) {
  PlatformIo io(platform, game.assets);
  // Returns the first round number cell of a fresh draw. The bracket in the prefix keeps
  // en-round-bg from matching, and the fallback text equals no cell, so a missing number fails the
  // comparison.
  const auto round_cell = [&] {
    for (const std::string& d : DrawBig()) {
      if (d.rfind("en-round[", 0) == 0) return d;
    }
    return std::string("no round number");
  };
  const auto cell = [](int round) {
    return "en-round[" + std::to_string((round - 1) * 90) + ",0 90x90] @83,135";
  };
  game.machine.reels.ReelsSpinning = 0;
  EXPECT_EQ(round_cell(), cell(1)) << "before the first BIG game";
  // Two games make a round, so integer division gives (g + 1) / 2: games 1 and 2 are round 1, game
  // 3 is round 2, and games 29 and 30 are round 15. The number is checked with the reels spinning
  // and again after they stop, since it may change only when the next game starts.
  for (int g = 1; g <= 30; ++g) {
    machine::StartBigGame(game.machine, io);
    game.machine.reels.ReelsSpinning = 1;
    EXPECT_EQ(round_cell(), cell((g + 1) / 2)) << "during game " << g;
    game.machine.reels.ReelsSpinning = 0;
    EXPECT_EQ(round_cell(), cell((g + 1) / 2)) << "after game " << g;
  }
}

TEST_F(BigDisplayTest, TheEndingPictureByModeIsAllTheWindowShows) {
  game.machine.state.BigState = 2;
  // Mode 1 has its own picture and modes 2 to 4 share the other. Each sheet holds four cells 480
  // wide, so frame 3 reads from 1440. Comparing with a one-element list also rules out any
  // background, clip, text or round number from this call.
  for (int mode = 1; mode <= 4; ++mode) {
    for (int frame = 0; frame < 4; ++frame) {
      game.machine.state.Mode = mode;
      game.display.EndingFrame = frame;
      const size_t from = platform.calls.size();
      DrawBigEnding(game, platform);
      const std::string picture = mode == 1 ? "en-mata" : "en-onem";
      EXPECT_EQ(Draws(from), std::vector<std::string>{picture + "[" + std::to_string(frame * 480) +
                                                      ",0 480x255] @81,116"})
          << "mode " << mode;
    }
  }
}

// --- The scenes' moves ------------------------------------------------------

TEST_F(BigDisplayTest, EachSceneRunsItsLengthInStepsThenStaysOver) {
  // The member pointer names the counter that carries the round's run, so one loop can time all
  // fifteen rounds although they use four different counters.
  struct Length {
    int round, steps;
    int machine::DisplayCounters::*run;
  };
  using C = machine::DisplayCounters;
  // The lengths follow from each counter's stride: SceneRun1 moves 5 a step, 300 * 5 = 1500, and
  // SceneRun2 moves 3 a step, 834 * 3 = 2502. A changed stride or end position shows up here as a
  // different number of steps.
  const Length lengths[] = {
      {1, 300, &C::SceneRun1},  {7, 300, &C::SceneRun1},  {13, 300, &C::SceneRun1},
      {2, 834, &C::SceneRun2},  {3, 834, &C::SceneRun2},  {4, 834, &C::SceneRun2},
      {8, 834, &C::SceneRun2},  {9, 834, &C::SceneRun2},  {10, 834, &C::SceneRun2},
      {14, 834, &C::SceneRun2}, {5, 200, &C::SceneRun5},  {6, 200, &C::SceneRun5},
      {11, 200, &C::SceneRun5}, {12, 200, &C::SceneRun5}, {15, 400, &C::SceneRun15},
  };
  C& c = game.machine.display;
  for (const Length& l : lengths) {
    StartScene(l.round);
    int steps = 0;
    // A run ends by its counter turning negative. The cap of 5000 makes a counter that never ends
    // fail the comparison instead of hanging the test.
    while (c.*l.run >= 0 && steps < 5000) {
      StepRoundScene(game);
      ++steps;
    }
    EXPECT_EQ(steps, l.steps) << "round " << l.round;
    // Stepping on after the end shows that -1 is a resting value: the scene neither restarts nor
    // counts further down while the reels still spin.
    for (int i = 0; i < 100; ++i) StepRoundScene(game);
    EXPECT_EQ(c.*l.run, -1) << "round " << l.round;
  }
}

TEST_F(BigDisplayTest, ScenesMoveOnlyTheirOwnCountersAndOnlyWhileTheReelsSpin) {
  machine::DisplayCounters& c = game.machine.display;
  StartScene(3);
  StepRoundScene(game);
  // Run and drift move at different rates, 3 and 2 a step, which is why the round 3 scene needs
  // two counters.
  EXPECT_EQ(c.SceneRun2, 3);
  EXPECT_EQ(c.SceneDrift2, 2);
  EXPECT_EQ(c.SceneRun1 + c.SceneRun5 + c.SceneRun15 + c.SceneDrift15, 0);
  // Starts at 1 because one step has already been taken, making 834 in all, the full length of
  // this run.
  for (int i = 1; i < 834; ++i) StepRoundScene(game);
  EXPECT_EQ(c.SceneRun2, -1);
  EXPECT_EQ(c.SceneDrift2, 0) << "the drift goes back with the end of the run";

  StartScene(15);
  for (int i = 0; i < 10; ++i) StepRoundScene(game);
  // Ten steps of 5 for the run and ten of 15 for the drift, so the second swimmer of round 15
  // covers three times the distance of the first.
  EXPECT_EQ(c.SceneRun15, 50);
  EXPECT_EQ(c.SceneDrift15, 150);

  StartScene(5);
  // Has to follow StartScene, which sets the reels spinning.
  game.machine.reels.ReelsSpinning = 0;
  StepRoundScene(game);
  EXPECT_EQ(c.SceneRun5, 0) << "between games nothing moves";

  // In normal play BigRound is 1 and the round-1 counter moves unseen.
  game.machine.state.BigState = 0;
  // StartScene also sets the reels spinning again after the stopped case above. StepRoundScene
  // moves the counter with BigState at 0, so it goes by the round and the reels and not by whether
  // a BIG is on.
  StartScene(1);
  StepRoundScene(game);
  EXPECT_EQ(c.SceneRun1, 5);
}

TEST_F(BigDisplayTest, RoundsThreeAndNineKeepTheirSpritesAfterTheRunEnds) {
  PlatformIo io(platform, game.assets);
  for (int round : {3, 9}) {
    StartScene(round);
    // 900 steps outlast both the run of 834 and the pan, which ends at step 800. The sprites then
    // stand at their start positions because the drift is back at 0, and the swimmer is at -600 -
    // 1 = -601 because the finished run is used as it is.
    for (int i = 0; i < 900; ++i) SimulationStep(game, io);
    const int pan = game.machine.display.ScenePan;
    EXPECT_EQ(pan, 160);
    // The sheet keeps turning after the run has ended, so the expected cell is read from the game
    // rather than fixed.
    const std::string cell = "[" + std::to_string(game.display.SceneFrame * 120) + ",0 120x85]";
    EXPECT_EQ(DrawScene(),
              (std::vector<std::string>{"bg2[160,0 480x255] @81,116", "en-gyo3 @-601,116",
                                        "en-e2" + cell + " @571,150", "en-e2" + cell + " @950,200",
                                        "en-e2" + cell + " @540,250"}))
        << "round " << round;
  }
}

TEST_F(BigDisplayTest, TheFiveStepTimerTurnsTheSheetsAndPansToItsEnd) {
  PlatformIo io(platform, game.assets);
  // Nothing here looks at the drawing calls, so recording is off and the log does not grow over
  // 900 steps.
  platform.record = false;
  for (int step = 1; step <= 900; ++step) {
    SimulationStep(game, io);
    // Division comes first: steps 1 to 4 still show cell 0, step 5 shows cell 1, and step 30 gives
    // 6 % 6 = 0 again. The ending picture has four cells and wraps at step 20. The pan does not
    // wrap but stops at 160, reached at step 800.
    ASSERT_EQ(game.display.SceneFrame, step / 5 % 6) << "step " << step;
    ASSERT_EQ(game.display.EndingFrame, step / 5 % 4) << "step " << step;
    ASSERT_EQ(game.machine.display.ScenePan, std::min(step / 5, 160)) << "step " << step;
  }
}

// --- Through the main loop --------------------------------------------------

TEST_F(BigDisplayTest, AfterALongStartWaitTheSceneIsFirstSeenPartwayThrough) {
  machine::MachineState& s = game.machine.state;
  s.Credit = 30;
  s.MusicSet = machine::MusicSetName::kBig;
  Pass();  // the step clock's first reading
  // A game started just now: the next start waits out its interval.
  platform::DateTime now;
  platform.GetLocalDateTime(&now);
  // Taking the present time as the last start makes the next start wait its whole interval, which
  // is the delay this test needs.
  s.LastStartTime = {now.hour, now.minute, now.second};
  Hold(key::kUp);
  int passes = 0;
  while (game.machine.reels.ReelsSpinning == 0 && passes < 500) {
    // Both marks are taken before every pass, because the pass in which the reels start is not
    // known beforehand and its steps and draws must be told apart from the earlier ones.
    const std::int64_t steps_before = game.loop.StepsRun;
    const size_t from = platform.calls.size();
    ASSERT_TRUE(Pass());
    ++passes;
    if (game.machine.reels.ReelsSpinning == 0) continue;
    // The reels started in this pass, after the wait; every step it held
    // back ran before the frame was drawn.
    const int held_back = static_cast<int>(game.loop.StepsRun - steps_before);
    EXPECT_GT(held_back, 50);
    // The counter was 0 when the game started, so it shows every held-back step at 5 each. With 60
    // steps, for example, it would be 300 and the swimmer would first appear at 561 - 300 = 261
    // instead of at the window's right edge.
    EXPECT_EQ(game.machine.display.SceneRun1, 5 * held_back);
    const std::vector<std::string> draws = Draws(from);
    const std::string swimmer = "en-gyo2 @" + std::to_string(561 - 5 * held_back) + ",116";
    EXPECT_NE(std::find(draws.begin(), draws.end(), swimmer), draws.end()) << swimmer;
  }
  // The checks above run only in the pass where the reels start. If they never start, the loop
  // ends at its cap and this line fails the test.
  ASSERT_EQ(game.machine.reels.ReelsSpinning, 1);
}

// Unlike the fixture above, this one leaves the BIG state untouched, so the BIG has to be reached
// and finished through the main loop.
class BigRunTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    platform.once_sound_us = 2'000'000;  // the jingles end by themselves
    StartGame();
  }
};

TEST_F(BigRunTest, WhileTheBigEndsTheWindowShowsTheEndingPictureAloneAsTheLastGamePays) {
  // A hit has just been won: autoplay plays the BIG through.
  machine::MachineState& s = game.machine.state;
  // Credit lets autoplay place its games, and Mode 2 decides that the ending picture looked for
  // below is en-onem.
  s.Credit = 50;
  s.Mode = 2;
  s.BonusWonStage = 1;
  game.controls.AutoPlay = 1;
  platform.record = false;
  int passes = 0;
  // Plays until the BIG is ending. Recording stays off for this long stretch, and the cap turns a
  // game that never gets there into a failure at the ASSERT after the loop.
  while (s.BigState != 2 && passes < 100'000) {
    ASSERT_TRUE(Pass());
    ++passes;
  }
  ASSERT_EQ(s.BigState, 2);
  platform.record = true;
  bool paid_while_shown = false;
  for (int i = 0; i < 30 && s.BigState == 2; ++i) {
    const size_t from = platform.calls.size();
    ASSERT_TRUE(Pass());
    // The pass that leaves the ending state is not checked, since the rules for the ending picture
    // hold only while BigState is 2.
    if (s.BigState != 2) break;
    // Remembers whether any pass showed a payout, because the count need not be above zero in each
    // of them.
    paid_while_shown = paid_while_shown || s.PaidCount > 0;
    int endings = 0;
    for (size_t k = from; k < platform.calls.size(); ++k) {
      const testing::PlatformCall& c = platform.calls[k];
      if (c.op != "BlitImage" && c.op != "BlitImagePart") continue;
      const std::string key = KeyOfPath(c.text);
      EXPECT_NE(key, "bg");
      EXPECT_NE(key, "en-round");
      EXPECT_NE(key, "en-round-bg");
      if (key == "en-onem") {
        ++endings;
        // The frame is read after the pass and must match what was drawn in it, so the pass has to
        // step the animation before it draws.
        EXPECT_EQ(Describe(c), "en-onem[" + std::to_string(game.display.EndingFrame * 480) +
                                   ",0 480x255] @81,116");
      }
      // The net medal counter is the only seven-segment display drawn.
      if (key == "nuvo-digital") {
        EXPECT_LT(c.args[0], 290) << Describe(c);
      }
    }
    // Exactly one per pass: the picture is neither skipped in a frame nor drawn twice.
    EXPECT_EQ(endings, 1);
  }
  EXPECT_TRUE(paid_while_shown) << "the 30th game's medals are paid under the ending picture";
}

// --- On the real screen -------------------------------------------------------

TEST(BigDisplayFrames, EveryRoundSceneShowsInsideTheWindowAndNothingOutsideIt) {
  testing::DrawnGame drawn;
  // Seeded before SetUp so that random choices made during setup are the same on every run.
  drawn.platform.SeedRandom(3);
  ASSERT_TRUE(drawn.SetUp()) << drawn.error();
  drawn.platform.record = false;
  Game& game = drawn.game;
  game.machine.state.BigState = 1;
  game.machine.reels.ReelsSpinning = 1;
  machine::DisplayCounters& c = game.machine.display;
  // Clears the target, draws the display and returns a copy of the pixels. The copy is needed
  // because the next draw reuses the same back buffer, and the bare frame has to survive all the
  // later ones.
  const auto draw = [&] {
    drawn.platform.EraseTargetScreen();
    DrawBigDisplay(game, drawn.platform);
    const std::uint16_t* px = drawn.graphics.BackPixels();
    return std::vector<std::uint16_t>(px, px + platform::kScreenWidth * platform::kScreenHeight);
  };
  // The same frame without a scene: round 8 after its run.
  game.machine.state.BigRound = 8;
  // A finished round 8 draws nothing within its clip, which leaves background and round number as
  // the reference picture.
  c.SceneRun2 = -1;
  const std::vector<std::uint16_t> bare = draw();
  // Above the roulette's digits, which spin while a game runs.
  constexpr int kDigitsTop = 375;
  for (int round = 1; round <= 15; ++round) {
    // All three are below 200, the shortest run, so every scene is still under way when it is
    // drawn.
    for (int steps : {20, 100, 190}) {
      game.machine.state.BigRound = round;
      c.SceneRun1 = c.SceneRun2 = c.SceneDrift2 = c.SceneRun5 = c.SceneRun15 = c.SceneDrift15 = 0;
      for (int i = 0; i < steps; ++i) StepRoundScene(game);
      // The pan belongs to the five-step timer, which StepRoundScene alone does not drive, so it
      // is set to what that timer would give: 190 steps make 38.
      c.ScenePan = steps / 5;
      const std::vector<std::uint16_t> frame = draw();
      int outside = 0, inside = 0;
      for (int y = 0; y < kDigitsTop; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
          const size_t i = static_cast<size_t>(y) * platform::kScreenWidth + x;
          // The same half-open bounds as the clip rectangle. The round number's cell, 90x90 at
          // 83,135, lies within them, so a round other than the reference's does not count as a
          // change outside.
          const bool in_window = x >= 81 && x < 561 && y >= 116 && y < 371;
          if (frame[i] == bare[i]) continue;
          ++(in_window ? inside : outside);
        }
      }
      // Any pixel changed outside means that a sprite escaped the clip; several start or end well
      // beyond the window, such as the swimmer that sets out from x = -600.
      EXPECT_EQ(outside, 0) << "round " << round << " after " << steps << " steps";
      EXPECT_GT(inside, 0) << "round " << round << " after " << steps << " steps";
    }
  }
}

}  // namespace
}  // namespace kirinuma::presentation
