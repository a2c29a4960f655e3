// The display window in normal play: what each frame draws, in which order,
// where and how, and how the effects move by step and by timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/image_decode.h"
#include "platform/screen.h"
#include "presentation/frame_hooks.h"
#include "presentation/main_loop.h"
#include "support/drawn_game.h"
#include "support/scripted_io.h"
#include "support/test_platform.h"

namespace kirinuma::presentation {
namespace {

using Calls = std::vector<std::string>;

// "./img/dai/nuvo/bg.BMP" -> "bg"; "?" for a draw of no picture.
std::string KeyOf(const std::string& path) {
  return path.empty() ? "?" : testing::BaseName(path);
}

// Joins n recorded arguments from index `from` with `sep`, which goes before each value but the
// first: indices 4 and 2 values with "x" give "480x85". There is no range check, so the caller
// must know that the call recorded that many arguments.
std::string Args(const std::vector<long long>& a, size_t from, size_t n, const char* sep) {
  std::string out;
  for (size_t i = from; i < from + n; ++i) out += (i > from ? sep : "") + std::to_string(a[i]);
  return out;
}

// One line per call, as the drawing table reads:
//   "bg @81,116 opaque", "rl1-1 [900,0 480x85] @81,120 keyed", "clip window", "tint 120,255,120".
// The roulette and payout digits are the cabinet displays' own and left out.
std::string Describe(const testing::TestPlatform& p, const testing::PlatformCall& c) {
  const auto& a = c.args;
  // A whole-picture draw records x, y, picture handle and the keyed flag, in that order. The
  // handle is turned back into a file name, so expectations don't depend on handle values.
  if (c.op == "BlitImage") {
    return KeyOf(p.ImagePath(a[2])) + " @" + Args(a, 0, 2, ",") + (a[3] ? " keyed" : " opaque");
  }
  // A partial draw records the target x and y, then the source x and y, width and height, so the
  // handle sits at index 6 and the keyed flag at 7.
  if (c.op == "BlitImagePart") {
    return KeyOf(p.ImagePath(a[6])) + " [" + Args(a, 2, 2, ",") + " " + Args(a, 4, 2, "x") + "] @" +
           Args(a, 0, 2, ",") + (a[7] ? " keyed" : " opaque");
  }
  if (c.op == "SetClipRect") {
    // The four numbers are edges, not a size: 561 - 81 = 480 and 371 - 116 = 255 give the window's
    // 480x255. Any other rectangle keeps its numbers, so an unexpected clip shows up in a failed
    // comparison.
    const std::string r = Args(a, 0, 4, ",");
    if (r == "81,116,561,371") return "clip window";
    if (r == "0,0,640,480") return "clip screen";
    return "clip " + r;
  }
  if (c.op == "SetTintLevels") return "tint " + Args(a, 0, 3, ",");
  return c.op;
}

// A line that draws the picture `key`, or any picture of a group when the
// key ends in '-' ("rl1-", "atari-").
bool Draws(const std::string& line, const std::string& key) {
  // The key must open the line and, unless it ends in '-', be followed by a space. Without that
  // second test "en-gyogun" would also match "en-gyogun2", and "en-reach-nuvota" its "-hazure" and
  // "-up" pictures. The key must not be empty, since its last character is read.
  if (line.rfind(key, 0) != 0) return false;
  return key.back() == '-' || (line.size() > key.size() && line[key.size()] == ' ');
}

bool IsDigits(const std::string& line) {
  return Draws(line, "nuvo-digital");
}

// Tests set fields through `m` and `d`, then compare a described frame. Two sources of random
// values are in play: drawing a frame takes the swimmer's depth from `platform`, while the effect
// steps take theirs from `io`, so each is scripted separately.
class NormalDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.SeedRandom(77);
    platform.StartLibrary();
    SetUpGame(game, platform);
    io.UseSeed(78);
  }

  // One frame of the display window, described.
  Calls Frame() {
    // Only calls made from here on are described, which keeps the loading calls of SetUp and
    // earlier frames out of the result.
    const size_t from = platform.calls.size();
    DrawNormalDisplay(game, platform);
    Calls out;
    for (size_t i = from; i < platform.calls.size(); ++i) {
      std::string line = Describe(platform, platform.calls[i]);
      if (!IsDigits(line)) out.push_back(line);
    }
    return out;
  }
  // A frame with a swimmer already crossing, so that no depth is drawn.
  Calls SwimmingFrame() {
    // A frame that finds depth 0 draws a random one. Putting 40 there first leaves the platform's
    // random values untouched and makes the frame repeatable; a depth the test has set itself is
    // kept.
    if (game.display.SwimmerDepth == 0) game.display.SwimmerDepth = 40;
    return Frame();
  }
  void Steps(int n) {
    // This moves positions but not the animation counters, which advance on the timers inside
    // SimulationStep. That is why a cut-in keeps its source column here however many steps run.
    for (int i = 0; i < n; ++i) StepDisplayEffects(game, io);
  }
  // The frame's draws of one picture.
  static Calls Of(const Calls& frame, const std::string& key) {
    Calls out;
    for (const auto& line : frame)
      if (Draws(line, key)) out.push_back(line);
    return out;
  }
  // The clip in force at the first draw of a picture: "clip window" or "clip screen".
  static std::string ClipOf(const Calls& frame, const std::string& key) {
    // A frame is taken to begin with the whole screen open, so a picture drawn before the first
    // clip line reports "clip screen". After that the latest clip line counts.
    std::string clip = "clip screen";
    for (const auto& line : frame) {
      if (line.rfind("clip ", 0) == 0) clip = line;
      if (Draws(line, key)) return clip;
    }
    return "not drawn";
  }
  // The expected line for one reel's band. The source starts 60 columns, half a 120-pixel cell,
  // after the reel's offset, and the file number is StripFrame + 1: reel index 1 with offset 1680
  // and StripFrame 5 reads "rl2-6 [1740,0 480x85]". The caller supplies y, which is 120 + 85 per
  // reel plus ReelDrop.
  std::string Band(int reel, int y) const {
    return "rl" + std::to_string(reel + 1) + "-" + std::to_string(game.display.StripFrame + 1) +
           " [" + std::to_string(game.machine.reels.ReelOffset[reel] + 60) + ",0 480x85] @81," +
           std::to_string(y) + " keyed";
  }

  testing::TestPlatform platform;
  testing::ScriptedIo io;
  Game game;
  // Both references point into `game`, so a value written through them is what the next frame or
  // step reads.
  machine::Machine& m = game.machine;
  DisplayState& d = game.display;
};

// The four layers from back to front with both scroll counters at 0. No clip line stands among
// them, as they are drawn before the first window clip.
const Calls kBackground = {"bg @81,116 opaque", "bg-s2-480 [0,0 480x255] @81,313 keyed",
                           "bg-u-440 [0,0 480x255] @81,116 keyed",
                           "bg-s-480 [0,0 480x255] @81,313 keyed"};

TEST_F(NormalDisplayTest, TheFirstFrameShowsTheBackgroundAndTheReelsAndDrawsTheFirstSwimmer) {
  // Exactly one value is scripted, and the check that none is left at the end shows that the frame
  // took it.
  platform.ScriptRandom({37});
  const Calls frame = Frame();
  Calls expected = kBackground;
  // The lost cut-in's picture stands at rest, wholly below the window.
  expected.insert(
      expected.end(),
      {"clip window", "en-reach-nuvota-hazure [0,0 342x337] @150,900 keyed", "clip screen",
       "clip window", Band(0, 120), Band(1, 205), Band(2, 290), "clip screen"});
  // The cut-in's y is CutInSlide less 600, so 900 belongs to a slide of 1500, the same value at
  // which a lost cut-in comes to rest.
  EXPECT_EQ(frame, expected);
  EXPECT_EQ(Of(frame, "rl1-1").size(), 1u);
  EXPECT_EQ(d.SwimmerDepth, 37) << "the depth is drawn, the swimmer not yet";
  EXPECT_EQ(platform.RandomLeft(), 0u);
}

// Through the real loop: in the first seconds of a run no cut-in picture
// reaches the window (a slide that started at 0 would carry the lost picture
// through it within two seconds).
TEST(NormalDisplayRun, NoCutInPictureCrossesTheWindowBeforeTheFirstCutIn) {
  testing::TestPlatform platform;
  platform.SeedRandom(3);
  platform.StartLibrary();
  Game game;
  SetUpGame(game, platform);
  const size_t from = platform.calls.size();
  for (int pass = 0; pass < 400; ++pass) ASSERT_TRUE(RunPass(game, platform));
  // 400 passes give about 430 steps, since the first runs none and the others bring 108 units each
  // at 100 a step. More than 300 are needed: at 4 a step, a slide from 0 would enter the window
  // after about 95 steps and leave it after 243.
  ASSERT_GT(game.loop.StepsRun, 300);
  int drawn = 0;
  for (size_t i = from; i < platform.calls.size(); ++i) {
    const auto& c = platform.calls[i];
    if (c.op != "BlitImagePart" || KeyOf(platform.ImagePath(c.args[6])) != "en-reach-nuvota-hazure")
      continue;
    ++drawn;
    const long long y = c.args[1];
    // Outside means that the top row is at 371 or lower, or that the bottom edge, 337 rows further
    // down, is no lower than the window's top at 116.
    EXPECT_TRUE(y >= 371 || y + 337 <= 116)
        << "the lost picture reaches into the window at y " << y;
  }
  // Without this count the loop above would also pass if the picture were not drawn at all.
  EXPECT_EQ(drawn, 400) << "drawn in every frame, below the window";
}

// All the effects are switched on together so that one comparison fixes their whole order, which
// decides what covers what. The values are chosen to differ, so that a swapped counter changes
// some number in the expected lines.
TEST_F(NormalDisplayTest, TheBusiestFrameDrawsTheTableInItsOrder) {
  m.state.StartMode = 3;
  // Depth counts down from the window's top and travel counts left from its right edge: y = 116 +
  // 200 = 316 and x = 561 - 100 = 461.
  d.SwimmerDepth = 200;
  d.SwimmerTravel = 100;
  m.reach.RevivalActive = 1;
  m.reach.RevivalStep = 60;
  // Frames lie side by side in their sheets, so the source x is frame times frame width: 2 x 480 =
  // 960 here, 5 x 480 = 2400 for the whirlpool and 3 x 342 = 1026 for the cut-in.
  d.RevivalFrame = 2;
  m.reach.WhirlpoolActive = 1;
  d.WhirlpoolFrame = 5;
  // The rock is drawn from its top row down to the window's bottom edge, so its height sets both
  // the rows copied and y: 371 - 242 = 129.
  d.RockHeight = 242;
  d.RockJitter = 4;
  m.state.ReachLine = 2;
  m.reach.CutInActive = 1;
  m.display.CutInSlide = 700;
  d.CutInFrame = 3;
  m.state.BonusWonStage = 2;
  m.reels.ReelOffset[1] = 14 * 120;  // "090": 9 in the centre
  // One travel value places two things: the picture behind the winning symbol at 591 - 300 = 291,
  // and the school's pair at 561 - 300 = 261 and 591 - 300 = 291.
  m.display.SecondSchoolTravel = 300;
  // The logo's y is BonusSlide less 99, here 105. The value must also be at least 200, or the two
  // lucky pictures would be absent from the frame.
  m.display.BonusSlide = 204;
  d.LuckyAFrame = 4;
  d.LuckyFrame = 6;
  m.display.FishSchoolActive = 1;
  m.display.SchoolTravel = 400;
  m.display.ColumnTravel = 500;
  d.LogoFrame = 7;
  d.StripFrame = 5;
  m.reels.ReelDrop = 8;
  m.display.BubblesActive = 1;
  // The first pair of bubbles stands at 371 - 100 = 271 and 351 - 100 = 251. The second pair uses
  // its own rise, giving 371 - 50 = 321 and 301 - 50 = 251.
  m.display.BubbleRise1 = 100;
  m.display.BubbleRise2 = 50;
  // The back counter moves two layers, bg-s2-480 and bg-u-440, and the front counter moves
  // bg-s-480 alone. 479 is the last value before the scroll wraps at 480.
  d.BackLayerScroll = 7;
  d.FrontLayerScroll = 479;

  const Calls expected = {
      "tint 120,255,120",
      "bg @81,116 opaque",
      "bg-s2-480 [7,0 480x255] @81,313 keyed",
      "bg-u-440 [7,0 480x255] @81,116 keyed",
      "bg-s-480 [479,0 480x255] @81,313 keyed",
      "tint 255,255,255",
      "clip window",
      "en-skn @461,316 opaque",
      "clip screen",
      "en-kairyu [960,0 480x255] @81,116 keyed",
      "en-uzu [2400,0 480x255] @81,116 keyed",
      "clip window",
      "en-reach-nuvokami-iwa [0,0 270x242] @180,129 keyed",
      "clip screen",
      "clip window",
      "en-reach-nuvota [1026,0 342x646] @150,100 keyed",
      "clip screen",
      "clip window",
      "en-gyogun2 @291,116 opaque",
      "atari-9 @291,116 opaque",
      "clip screen",
      "en-lucky-a [1920,0 480x255] @81,116 keyed",
      "clip window",
      "en-gyogun @161,116 opaque",
      "en-gyogun2 @261,180 opaque",
      "en-gyogun2 @291,190 opaque",
      "clip screen",
      "en-ebig @140,0 opaque",
      "en-ebig @140,100 opaque",
      "en-ebig @140,200 opaque",
      "en-ebig @140,300 opaque",
      "en-ebig @140,400 opaque",
      "en-ebig @140,500 opaque",
      "en-ebig @190,200 opaque",
      "en-ebig @220,300 opaque",
      "en-ebig @190,400 opaque",
      "clip window",
      "en-nvo [2226,0 318x185] @150,105 keyed",
      "en-lucky [2610,0 435x110] @105,235 keyed",
      Band(0, 128),
      Band(1, 213),
      Band(2, 298),
      "clip screen",
      "clip window",
      "en-awa1 @80,271 opaque",
      "en-awa1 @300,251 opaque",
      "en-awa2 @80,321 opaque",
      "en-awa2 @90,251 opaque",
      "clip screen",
  };
  EXPECT_EQ(Frame(), expected);
}

// The green cast follows the mode the game started in, not the mode a hit
// has just drawn, and falls on the four layers alone.
TEST_F(NormalDisplayTest, TheTintFollowsTheStartModeAndCoversTheFourLayersOnly) {
  struct Case {
    int mode, start_mode;
    bool tinted;
  };
  // The second case has a Mode of 3 but no tint, and the last has a Mode of 1 with a tint, so a
  // drawing routine that read Mode instead of StartMode would fail both.
  for (const Case c : {Case{1, 1, false}, Case{3, 1, false}, Case{2, 2, true}, Case{1, 4, true}}) {
    m.state.Mode = c.mode;
    m.state.StartMode = c.start_mode;
    const Calls frame = SwimmingFrame();
    Calls background = kBackground;
    if (c.tinted) {
      background.insert(background.begin(), "tint 120,255,120");
      background.push_back("tint 255,255,255");
    }
    ASSERT_GE(frame.size(), background.size());
    EXPECT_EQ(Calls(frame.begin(), frame.begin() + background.size()), background)
        << "mode " << c.mode << ", start mode " << c.start_mode;
    // Two tint lines are the one that sets the cast and the one that restores full levels. A third
    // anywhere later in the frame would mean that something beyond the layers is coloured.
    int tints = 0;
    for (const auto& line : frame) tints += line.rfind("tint", 0) == 0;
    EXPECT_EQ(tints, c.tinted ? 2 : 0);
  }
}

TEST_F(NormalDisplayTest, ASwimmerComesInAtARandomDepthAndCrossesAtZeroOrOnePixelAStep) {
  d.SwimmerDepth = 0;
  platform.ScriptRandom({0});
  EXPECT_TRUE(Of(Frame(), "en-skn").empty());
  // Depth 0 doubles as the mark for "no swimmer", so a random 0 cannot start one and the next
  // frame asks again.
  EXPECT_EQ(d.SwimmerDepth, 0) << "a depth of 0 draws again next frame";
  platform.ScriptRandom({200});
  EXPECT_TRUE(Of(Frame(), "en-skn").empty());
  ASSERT_EQ(d.SwimmerDepth, 200);
  Calls frame = Frame();
  // Travel stands at 1 in the freshly set-up game, hence x = 561 - 1 = 560, while y = 116 + 200 =
  // 316.
  EXPECT_EQ(Of(frame, "en-skn"), Calls{"en-skn @560,316 opaque"}) << "the deepest swimmer";
  EXPECT_EQ(ClipOf(frame, "en-skn"), "clip window");

  io.Script({1, 0, 1});
  Steps(3);
  // The scripted 1, 0 and 1 are added to the starting travel of 1, which makes 3.
  EXPECT_EQ(d.SwimmerTravel, 3);
  d.SwimmerTravel = 598;
  io.Script({1});
  Steps(1);
  EXPECT_EQ(d.SwimmerTravel, 599);
  // The 0 leaves travel at 599 and the 1 brings it to 600, which ends the crossing: travel and
  // depth both return to 0, so the next frame draws a new depth.
  io.Script({0, 1});
  Steps(2);
  EXPECT_EQ(d.SwimmerTravel, 0);
  EXPECT_EQ(d.SwimmerDepth, 0);
  const size_t draws = io.Requested().size();
  Steps(5);
  EXPECT_EQ(io.Requested().size(), draws) << "no swimmer, no step draws";
  // The frame that draws the depth shows no swimmer; the one after it does, at 561 with travel 0
  // and at y = 116 + 12 = 128.
  platform.ScriptRandom({12});
  EXPECT_TRUE(Of(Frame(), "en-skn").empty());
  EXPECT_EQ(Of(Frame(), "en-skn"), Calls{"en-skn @561,128 opaque"}) << "enters at the right edge";
}

TEST_F(NormalDisplayTest, TheRockShakesWhileItMovesAndStandsStillAtRest) {
  m.reach.RockActive = 1;
  m.state.ReachPattern = 32;
  m.state.ReachLine = 2;
  std::vector<std::string> rising;
  int steps = 0;
  // One step and one frame per round. The order matters for the x values, because the shake
  // changes with each frame drawn, not with each step.
  while (d.RockHeight < 242) {
    Steps(1);
    ++steps;
    const Calls rock = Of(SwimmingFrame(), "en-reach-nuvokami-iwa");
    ASSERT_EQ(rock.size(), 1u);
    rising.push_back(rock[0]);
  }
  // 60 steps of 4 reach 240, and the 61st stops at 242 instead of going on to 244.
  EXPECT_EQ(steps, 61);
  EXPECT_EQ(rising[0], "en-reach-nuvokami-iwa [0,0 270x4] @180,367 keyed");
  EXPECT_EQ(rising[1], "en-reach-nuvokami-iwa [0,0 270x8] @176,363 keyed");
  EXPECT_EQ(rising[59], "en-reach-nuvokami-iwa [0,0 270x240] @176,131 keyed");
  // At 242 the shake stops where it stands.
  const std::string rest = "en-reach-nuvokami-iwa [0,0 270x242] @176,129 keyed";
  EXPECT_EQ(rising[60], rest);
  Steps(10);
  EXPECT_EQ(Of(SwimmingFrame(), "en-reach-nuvokami-iwa"), Calls{rest});
  EXPECT_EQ(Of(SwimmingFrame(), "en-reach-nuvokami-iwa"), Calls{rest});
  EXPECT_EQ(ClipOf(SwimmingFrame(), "en-reach-nuvokami-iwa"), "clip window");

  // The decision clears the flag: it sinks 8 a step, shaking, then is gone.
  m.reach.RockActive = 0;
  // One step takes 242 to 234, so y = 371 - 234 = 137. The two frames that follow have no step
  // between them and still differ in x, 180 and then 176.
  Steps(1);
  EXPECT_EQ(Of(SwimmingFrame(), "en-reach-nuvokami-iwa"),
            Calls{"en-reach-nuvokami-iwa [0,0 270x234] @180,137 keyed"});
  EXPECT_EQ(Of(SwimmingFrame(), "en-reach-nuvokami-iwa"),
            Calls{"en-reach-nuvokami-iwa [0,0 270x234] @176,137 keyed"});
  // A new game without reach while it still sinks: the rock keeps its x.
  m.state.ReachLine = 0;
  // With ReachLine at 0 there is no line to take a position from, so x stays at the last 176 and
  // the shake stops, while the sinking goes on to 226.
  Steps(1);
  EXPECT_EQ(Of(SwimmingFrame(), "en-reach-nuvokami-iwa"),
            Calls{"en-reach-nuvokami-iwa [0,0 270x226] @176,145 keyed"});
  EXPECT_EQ(Of(SwimmingFrame(), "en-reach-nuvokami-iwa"),
            Calls{"en-reach-nuvokami-iwa [0,0 270x226] @176,145 keyed"});
  // 28 steps of 8 bring 226 down to 2, and the 29th ends at 0 rather than below it.
  Steps(29);
  EXPECT_EQ(d.RockHeight, 0);
  EXPECT_TRUE(Of(SwimmingFrame(), "en-reach-nuvokami-iwa").empty());
}

TEST_F(NormalDisplayTest, PatternThirtyEightRaisesTheRockToFiveHundredShakingAllTheWay) {
  m.reach.RockActive = 1;
  m.state.ReachPattern = 38;
  m.state.ReachLine = 3;
  std::vector<int> xs;
  int last_y = 0;
  // 4 a step passes 242 without stopping there (240, 244).
  for (int step = 0; step < 130; ++step) {
    Steps(1);
    // at(0) throws when no rock was drawn, so a missing picture fails the test here instead of
    // being read past the end.
    const std::string rock = Of(SwimmingFrame(), "en-reach-nuvokami-iwa").at(0);
    int x = 0, y = 0, h = 0;
    ASSERT_EQ(std::sscanf(rock.c_str(), "en-reach-nuvokami-iwa [0,0 270x%d] @%d,%d", &h, &x, &y), 3)
        << rock;
    EXPECT_EQ(y, 371 - h);
    xs.push_back(x);
    last_y = y;
  }
  // 125 x 4 = 500, so the last 5 of the 130 steps show that the height holds there.
  EXPECT_EQ(d.RockHeight, 500) << "reached in 125 steps";
  for (size_t i = 0; i < xs.size(); ++i) {
    // The parity works because each step is followed by exactly one frame: even frames stand at
    // 320 and odd ones at 316.
    EXPECT_EQ(xs[i], i % 2 == 0 ? 320 : 316)
        << "frame " << i << ": it shakes all the way, at 500 too";
  }
  EXPECT_EQ(last_y, -129) << "its top row above the screen";
}

TEST_F(NormalDisplayTest, ALostCutInSlidesOutOfTheWindowAndStopsAt1500) {
  // The cut-in comes up: its sheet slides down from y -600 to 100 in 175 steps.
  m.reach.CutInActive = 1;
  m.display.CutInSlide = 0;
  m.state.ReachPattern = 14;
  EXPECT_EQ(Of(SwimmingFrame(), "en-reach-nuvota"),
            Calls{"en-reach-nuvota [0,0 342x646] @150,-600 keyed"});
  Steps(175);
  EXPECT_EQ(m.display.CutInSlide, 700);
  Steps(10);
  EXPECT_EQ(m.display.CutInSlide, 700) << "rests while the cut-in is up";
  const Calls up = SwimmingFrame();
  EXPECT_EQ(Of(up, "en-reach-nuvota"), Calls{"en-reach-nuvota [0,0 342x646] @150,100 keyed"});
  EXPECT_EQ(ClipOf(up, "en-reach-nuvota"), "clip window");

  // Lost: the still picture where the cut-in stood, sliding 4 a step.
  m.reach.CutInActive = 0;
  const Calls lost = SwimmingFrame();
  // The lost picture's name begins with the sheet's name, so this check relies on Draws wanting a
  // space after the key.
  EXPECT_TRUE(Of(lost, "en-reach-nuvota").empty());
  EXPECT_EQ(Of(lost, "en-reach-nuvota-hazure"),
            Calls{"en-reach-nuvota-hazure [0,0 342x337] @150,100 keyed"});
  EXPECT_EQ(ClipOf(lost, "en-reach-nuvota-hazure"), "clip window");
  // 67 x 4 = 268 takes the slide from 700 to 968 and y to 368, three rows above the window's
  // bottom edge at 371. One more step gives 972 and y 372.
  Steps(67);
  EXPECT_EQ(Of(SwimmingFrame(), "en-reach-nuvota-hazure"),
            Calls{"en-reach-nuvota-hazure [0,0 342x337] @150,368 keyed"})
      << "its top rows still in the window";
  Steps(1);
  EXPECT_EQ(m.display.CutInSlide, 972);
  EXPECT_EQ(Of(SwimmingFrame(), "en-reach-nuvota-hazure"),
            Calls{"en-reach-nuvota-hazure [0,0 342x337] @150,372 keyed"})
      << "below the window's bottom edge";
  // The remaining 528 take 132 steps, so 200 run well past the stop.
  Steps(200);
  EXPECT_EQ(m.display.CutInSlide, 1500);
}

TEST_F(NormalDisplayTest, AWonCutInShowsItsWonPictureThenTheRisingSheet) {
  struct Case {
    int pattern;
    const char* won;
    const char* rising;
  };
  for (const Case c : {Case{34, "en-reach-nuvota-atari", "en-reach-nuvota-up"},
                       Case{39, "en-reach-nuvokami-atari", "en-reach-nuvokami-up"}}) {
    SCOPED_TRACE(c.pattern);
    m.state.ReachPattern = c.pattern;
    m.reach.CutInActive = 1;
    m.display.CutInSlide = 700;
    d.CutInFrame = 1;
    // The pattern picks the family of pictures: 39 uses the nuvokami sheet and 34 the nuvota one.
    const std::string sheet = c.pattern == 39 ? "en-reach-nuvokami" : "en-reach-nuvota";
    EXPECT_EQ(Of(SwimmingFrame(), sheet), Calls{sheet + " [342,0 342x646] @150,100 keyed"});

    m.reach.CutInActive = 0;
    m.state.BonusWonStage = 1;
    const std::string won = std::string(c.won) + " [0,0 342x337] @150,100 keyed";
    EXPECT_EQ(Of(SwimmingFrame(), c.won), Calls{won});
    // 750 is the last slide value that still shows the won picture. From 700, 12 steps give 748
    // and the 13th gives 752, the first value the steps reach that shows the rising sheet.
    m.display.CutInSlide = 750;
    EXPECT_EQ(Of(SwimmingFrame(), c.won), Calls{won});
    m.display.CutInSlide = 700;
    Steps(12);
    EXPECT_EQ(m.display.CutInSlide, 748);
    EXPECT_EQ(Of(SwimmingFrame(), c.won), Calls{won});
    Steps(1);
    EXPECT_EQ(m.display.CutInSlide, 752);
    const Calls rising = SwimmingFrame();
    EXPECT_TRUE(Of(rising, c.won).empty());
    EXPECT_EQ(Of(rising, c.rising),
              Calls{std::string(c.rising) + " [342,0 342x646] @150,-100 keyed"});
    EXPECT_EQ(ClipOf(rising, c.rising), "clip window");
    Steps(1);
    // The sheet rises 3 pixels for each unit of slide, so a step of 4 moves it from -100 to -112.
    EXPECT_EQ(Of(SwimmingFrame(), c.rising),
              Calls{std::string(c.rising) + " [342,0 342x646] @150,-112 keyed"})
        << "climbs 12 a step";
    // The stage is cleared so that the next pattern starts from a plain cut-in again.
    m.state.BonusWonStage = 0;
  }
}

TEST_F(NormalDisplayTest, TheWinningSymbolShowsReelTwosNumberOnTheReachLine) {
  struct Case {
    int stop, line;  // reel 2's stop index and the ReachLine
    const char* number;
  };
  // Reel 2 shows "203" at 1, "405" at 5, "090" at 14.
  for (const Case c : {Case{1, 1, "atari-2"}, Case{1, 3, "atari-3"}, Case{5, 1, "atari-4"},
                       Case{14, 2, "atari-9"}}) {
    m.state.BonusWonStage = 1;
    m.state.ReachLine = c.line;
    m.reels.ReelOffset[1] = c.stop * 120;
    m.display.SecondSchoolTravel = 1510;  // left by the last school, out of view
    const Calls frame = SwimmingFrame();
    // The number shares the x of the picture behind it, 591 - 1510 = -919, so in stage 1 both are
    // drawn but lie left of the window.
    EXPECT_EQ(Of(frame, "atari-"), Calls{std::string(c.number) + " @-919,116 opaque"})
        << "stop " << c.stop << ", line " << c.line;
    EXPECT_EQ(Of(frame, "en-gyogun2"), Calls{"en-gyogun2 @-919,116 opaque"});
    EXPECT_EQ(ClipOf(frame, "en-gyogun2"), "clip window");
  }
  // Stage 2 restarts it just right of the window, 5 a step.
  m.state.BonusWonStage = 2;
  m.display.SecondSchoolTravel = 0;
  EXPECT_EQ(Of(SwimmingFrame(), "atari-"), Calls{"atari-9 @591,116 opaque"});
  Steps(3);
  EXPECT_EQ(Of(SwimmingFrame(), "atari-"), Calls{"atari-9 @576,116 opaque"});
  m.state.BonusWonStage = 0;
  EXPECT_TRUE(Of(SwimmingFrame(), "atari-").empty());
}

TEST_F(NormalDisplayTest, TheBubblesRiseOverTheReelsFor211Steps) {
  m.display.BubblesActive = 1;
  m.display.BubbleRise1 = 0;
  m.display.BubbleRise2 = -50;
  const Calls frame = SwimmingFrame();
  const Calls last(frame.end() - 6, frame.end());
  EXPECT_EQ(last, (Calls{"clip window", "en-awa1 @80,371 opaque", "en-awa1 @300,351 opaque",
                         "en-awa2 @80,421 opaque", "en-awa2 @90,351 opaque", "clip screen"}));
  // The last six lines are the bubbles with their clip pair, and the line before them closes the
  // reels' clip, so the lowest band is eighth from the end.
  EXPECT_EQ(frame[frame.size() - 8], Band(2, 290)) << "right after the reels";
  int steps = 0;
  // The limit of 1000 turns a flag that never clears into a failed count instead of an endless
  // loop.
  while (m.display.BubblesActive == 1 && steps < 1000) {
    Steps(1);
    ++steps;
  }
  // The second rise gains 5 a step and the first 10. After 210 steps they stand at 1000 and 2100,
  // and one more step ends the effect at 1005 and 2110.
  EXPECT_EQ(steps, 211);
  EXPECT_EQ(m.display.BubbleRise2, 1005);
  EXPECT_EQ(m.display.BubbleRise1, 2110);
  EXPECT_TRUE(Of(SwimmingFrame(), "en-awa1").empty());
}

TEST_F(NormalDisplayTest, TheFishSchoolCrossesFor156StepsWithItsColumnsOverTheWholeScreen) {
  m.display.FishSchoolActive = 1;
  m.display.SchoolTravel = 1500;  // the 1-in-256 start: the columns cross instead
  m.display.SecondSchoolTravel = -50;
  m.display.ColumnTravel = 0;
  const Calls frame = SwimmingFrame();
  // x = 561 - 1500 = -939, far left of the window, so with this start the school itself is out of
  // view.
  EXPECT_EQ(Of(frame, "en-gyogun"), Calls{"en-gyogun @-939,116 opaque"});
  EXPECT_EQ(Of(frame, "en-gyogun2"),
            (Calls{"en-gyogun2 @611,180 opaque", "en-gyogun2 @641,190 opaque"}));
  EXPECT_EQ(ClipOf(frame, "en-gyogun"), "clip window");
  const Calls columns = Of(frame, "en-ebig");
  EXPECT_EQ(
      columns,
      (Calls{"en-ebig @640,0 opaque", "en-ebig @640,100 opaque", "en-ebig @640,200 opaque",
             "en-ebig @640,300 opaque", "en-ebig @640,400 opaque", "en-ebig @640,500 opaque",
             "en-ebig @690,200 opaque", "en-ebig @720,300 opaque", "en-ebig @690,400 opaque"}));
  EXPECT_EQ(ClipOf(frame, "en-ebig"), "clip screen") << "the one draw without the window clip";

  int steps = 0;
  while (m.display.FishSchoolActive == 1 && steps < 1000) {
    Steps(1);
    ++steps;
    const size_t shown = Of(SwimmingFrame(), "en-ebig").size();
    // The columns move 12 a step and show up to and including 1500, which they reach after 125
    // steps. From step 126, at 1512, none is drawn, although the school stays active until step
    // 156.
    EXPECT_EQ(shown, m.display.FishSchoolActive == 1 && m.display.ColumnTravel <= 1500 ? 9u : 0u);
  }
  EXPECT_EQ(steps, 156);
  // The second school gains 10 a step here: -50 + 156 x 10 = 1510. After 155 steps it stood at
  // 1500, so the effect ends on the first value past that.
  EXPECT_EQ(m.display.SecondSchoolTravel, 1510);
  EXPECT_EQ(m.display.SchoolTravel, 1500 + 156 * 12);
  EXPECT_EQ(m.display.ColumnTravel, 156 * 12);
  EXPECT_TRUE(Of(SwimmingFrame(), "en-gyogun").empty());

  // The usual start keeps the columns out of view past 1500.
  m.display.FishSchoolActive = 1;
  m.display.ColumnTravel = 1500;
  EXPECT_EQ(Of(SwimmingFrame(), "en-ebig").size(), 9u);
  m.display.ColumnTravel = 1512;
  EXPECT_TRUE(Of(SwimmingFrame(), "en-ebig").empty());
}

TEST_F(NormalDisplayTest, RevivalAndWhirlpoolFramesShowWhileTheirStateHolds) {
  struct Case {
    int active, step;
    bool shown;
  };
  d.RevivalFrame = 7;
  // The cases sit on both edges of the range: steps 50 to 99 show the picture, 49 and 100 do not,
  // and a step inside the range counts for nothing while the flag is 0.
  for (const Case c : {Case{1, 49, false}, Case{1, 50, true}, Case{1, 99, true},
                       Case{1, 100, false}, Case{0, 60, false}}) {
    m.reach.RevivalActive = c.active;
    m.reach.RevivalStep = c.step;
    const Calls frame = SwimmingFrame();
    EXPECT_EQ(Of(frame, "en-kairyu"),
              c.shown ? Calls{"en-kairyu [3360,0 480x255] @81,116 keyed"} : Calls{})
        << "active " << c.active << ", step " << c.step;
    if (c.shown) {
      EXPECT_EQ(ClipOf(frame, "en-kairyu"), "clip screen");
    }
  }
  d.WhirlpoolFrame = 1;
  m.reach.WhirlpoolActive = 1;
  EXPECT_EQ(Of(SwimmingFrame(), "en-uzu"), Calls{"en-uzu [480,0 480x255] @81,116 keyed"});
  m.reach.WhirlpoolActive = 0;
  EXPECT_TRUE(Of(SwimmingFrame(), "en-uzu").empty());
}

// Through the loop's steps and timers: the logo comes down, the lucky
// pictures show from 3 s on and the bands fall out of the window.
TEST_F(NormalDisplayTest, InStageTwoTheLogoDescendsAndTheBandsLeaveTheWindow) {
  m.state.BonusWonStage = 2;
  // Clearing the loop state puts its timers at zero, so the step counts below are exact.
  game.loop = LoopState{};
  const Calls before = SwimmingFrame();
  EXPECT_EQ(Of(before, "en-nvo"), Calls{"en-nvo [0,0 318x185] @150,-99 keyed"});
  EXPECT_TRUE(Of(before, "en-lucky").empty());
  for (int i = 0; i < 149; ++i) SimulationStep(game, io);
  // The slide moves 4 on every third step: 149 steps hold 49 such moves, 196, and the 150th step
  // makes the fiftieth, 200, where the lucky pictures begin.
  EXPECT_EQ(m.display.BonusSlide, 196);
  EXPECT_TRUE(Of(SwimmingFrame(), "en-lucky").empty());
  SimulationStep(game, io);
  EXPECT_EQ(m.display.BonusSlide, 200) << "after 150 steps";
  const Calls lucky = SwimmingFrame();
  EXPECT_EQ(Of(lucky, "en-lucky-a").size(), 1u);
  ASSERT_EQ(Of(lucky, "en-lucky").size(), 1u);
  EXPECT_EQ(ClipOf(lucky, "en-lucky-a"), "clip screen");
  EXPECT_EQ(ClipOf(lucky, "en-lucky"), "clip window");
  // Bands drawn after the logo and the lucky picture, in the same clip.
  const Calls tail(lucky.end() - 6, lucky.end());
  EXPECT_EQ(tail[0].rfind("en-nvo ", 0), 0u);
  EXPECT_EQ(tail[1].rfind("en-lucky ", 0), 0u);
  // ReelDrop has also reached 200, so the top band stands at y = 120 + 200 = 320.
  EXPECT_EQ(tail[2], Band(0, 320));
  EXPECT_EQ(tail[5], "clip screen");
  EXPECT_EQ(m.reels.ReelDrop, 200);

  // 189 steps in all make 63 moves: the bands have dropped 252, to y 372, while the logo has
  // stopped at 220, y = 220 - 99 = 121.
  for (int i = 0; i < 39; ++i) SimulationStep(game, io);
  EXPECT_EQ(m.reels.ReelDrop, 252) << "the top band's top row at the window's bottom edge";
  EXPECT_EQ(m.display.BonusSlide, 220) << "the logo rests at y 121";
  const Calls gone = SwimmingFrame();
  EXPECT_EQ(Of(gone, "rl1-"), Calls{Band(0, 372)});
  EXPECT_NE(Of(gone, "en-nvo").at(0).find("] @150,121 keyed"), std::string::npos)
      << "the logo rests at y 121";
  for (int i = 0; i < 300; ++i) SimulationStep(game, io);
  // 489 steps hold 163 moves of 4, which is 652; unlike the logo, the drop keeps growing.
  EXPECT_EQ(m.reels.ReelDrop, 652) << "no limit";
}

// Through the loop's step: every counter at its timer, in every state; the
// two with a condition only while it holds.
TEST(NormalDisplayTimers, EveryCounterAdvancesAtItsTimerAndWraps) {
  struct Case {
    int cut_in, stage, big;
  };
  // 4330 steps leave each counter that should move at a value other than 0, for example 1443 % 7 =
  // 1 and 866 % 480 = 386, so one that stood still would be noticed.
  constexpr int kSteps = 9 * 480 + 10;  // 1443 x 3, 866 x 5, 433 x 10
  for (const Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 2, 0}, Case{0, 0, 1}}) {
    SCOPED_TRACE(::testing::Message()
                 << "cut-in " << c.cut_in << ", stage " << c.stage << ", BIG " << c.big);
    Game game;
    testing::ScriptedIo io;
    io.UseSeed(5);
    game.machine.reach.CutInActive = c.cut_in;
    game.machine.state.BonusWonStage = c.stage;
    game.machine.state.BigState = c.big;
    for (int i = 0; i < kSteps; ++i) SimulationStep(game, io);
    const DisplayState& d = game.display;
    EXPECT_EQ(d.LuckyAFrame, 1443 % 5);
    EXPECT_EQ(d.LuckyFrame, 1443 % 7);
    EXPECT_EQ(d.RevivalFrame, 1443 % 8);
    EXPECT_EQ(d.StripFrame, 866 % 6);
    EXPECT_EQ(d.WhirlpoolFrame, 866 % 8);
    EXPECT_EQ(d.FrontLayerScroll, 866 % 480);
    // At one move in 10 steps this counter reaches only 433, short of 480, so its wrap is not
    // exercised here.
    EXPECT_EQ(d.BackLayerScroll, 433);
    // The cut-in's frames run while it is up and also in any bonus stage, since the won and rising
    // pictures use them too. The logo's frames run in stage 2 or in a BIG.
    EXPECT_EQ(d.CutInFrame, c.cut_in == 1 || c.stage != 0 ? 433 % 4 : 0);
    EXPECT_EQ(d.LogoFrame, c.stage == 2 || c.big == 1 ? 433 % 8 : 0);
    EXPECT_EQ(game.machine.display.BonusSlide, c.stage == 2 ? 220 : 0);
    EXPECT_EQ(game.machine.reels.ReelDrop, c.stage == 2 ? 4 * 1443 : 0);
  }
}

// Drawn for real: a band at rest at stop index k shows the strip picture
// from column k x 120 + 60, cells k + 1 to k + 3 whole and half a cell at
// each edge; black lets the background through.
TEST(NormalDisplayPixels, ARestingBandShowsItsStripFromHalfACellBeforeItsCells) {
  testing::DrawnGame drawn;
  drawn.platform.SeedRandom(9);
  ASSERT_TRUE(drawn.SetUp()) << drawn.error();
  Game& game = drawn.game;
  // The last stop of reels 1 and 2 reads past the wrap length, into the
  // strip's repeated first cells.
  const int stops[3] = {17, 19, 4};
  for (int reel = 0; reel < 3; ++reel) game.machine.reels.ReelOffset[reel] = stops[reel] * 120;
  game.display.StripFrame = 2;
  // The frame draws a new depth for the next one but shows no swimmer itself, so nothing but the
  // bands should differ from the background.
  game.display.SwimmerDepth = 0;  // no swimmer in this frame

  const auto screen = [&] {
    const std::uint16_t* p = drawn.graphics.BackPixels();
    // The pixels are copied because the same back screen is erased and drawn again for the second
    // picture.
    return std::vector<std::uint16_t>(p, p + platform::kScreenWidth * platform::kScreenHeight);
  };
  drawn.platform.EraseTargetScreen();
  // The background alone is what must show through wherever a band's pixel has the key colour.
  DrawDisplayBackground(game, drawn.platform, false);
  const std::vector<std::uint16_t> under = screen();
  drawn.platform.EraseTargetScreen();
  DrawNormalDisplay(game, drawn.platform);
  const std::vector<std::uint16_t> frame = screen();

  for (int reel = 0; reel < 3; ++reel) {
    SCOPED_TRACE(reel + 1);
    // StripFrame 2 selects the third file of each reel, hence "-3".
    const std::string path =
        testing::GameFolder() + "/img/dai/nuvo/rl" + std::to_string(reel + 1) + "-3.bmp";
    platform::DecodedImage decoded;
    std::string error;
    ASSERT_TRUE(platform::DecodeImageFile(path.c_str(), &decoded, &error)) << error;
    const platform::Picture strip = platform::MakePicture(std::move(decoded), 0);
    const int first = stops[reel] * 120 + 60;
    // The strip must be wide enough before its pixels are indexed: stop 19 starts at 19 x 120 + 60
    // = 2340 and reads up to column 2820.
    ASSERT_GE(strip.width, first + 480);
    ASSERT_EQ(strip.height, 85);
    const int top = 120 + 85 * reel;
    int shown = 0;
    for (int y = 0; y < 85; ++y) {
      for (int x = 0; x < 480; ++x) {
        const size_t at = static_cast<size_t>(top + y) * platform::kScreenWidth + 81 + x;
        const std::uint16_t src = strip.pixels[static_cast<size_t>(y) * strip.width + first + x];
        // The window's bottom edge cuts the lowest band.
        const bool visible = top + y < 371 && src != strip.key;
        ASSERT_EQ(frame[at], visible ? src : under[at])
            << "at band pixel (" << x << ", " << y << ")";
        shown += visible;
      }
    }
    // At least a tenth of the band's 40,800 pixels must come from the strip; otherwise a picture
    // made up of the key colour would pass the comparison without showing anything.
    EXPECT_GT(shown, 480 * 85 / 10) << "the band shows something of its strip";
  }
}

}  // namespace
}  // namespace kirinuma::presentation
