/*
 * Plays seeded games pass by pass until a wanted picture is one pass away, then replays the seed
 * that got there with that pass drawn. Each table entry pairs a starting seed with a script that
 * drives a ScenePlay by keys and by tests on the game state. FindSceneSeed runs the script on a
 * fresh undrawn game for each candidate seed, and DrawScene runs it again on the drawn game. Both
 * prepare their platform with Configure, so the two runs match. A script must return with the
 * frame still unplayed, because DrawScene adds that pass itself.
 */
#include "support/frame_scenes.h"

#include <memory>
#include <utility>

#include "machine/reach_internal.h"
#include "platform/platform.h"
#include "presentation/main_loop.h"

namespace kirinuma::testing {

namespace {

namespace key = platform::key;
using presentation::Game;

// A pass of the scenes lasts one refresh of a 60 Hz display, the 5 ms sleep
// of the pass included, so the frame-rate line reads 60.
constexpr std::int64_t kPresentMicroseconds = 16'667 - presentation::kFrameSleepMs * 1000;
constexpr int kPassesPerSecond = 60;
// More than any one game takes, lever to lever, on the scripted clock: the
// longest reaches run for some 15 seconds, a hit's fanfare follows.
constexpr int kPassesPerGame = 60 * kPassesPerSecond;

// Shared by the search and the drawn replay. A setting changed for only one of them could make the
// same seed play out differently and fail the replay.
void Configure(TestPlatform& platform, unsigned seed) {
  platform.record = false;
  platform.SeedRandom(seed);
  platform.once_sound_us = kSceneSoundMicroseconds;
  platform.present_us = kPresentMicroseconds;
}

// --- What the scenes look for ----------------------------------------------

const machine::MachineState& State(const Game& g) {
  return g.machine.state;
}
int Pattern(const Game& g) {
  return g.machine.state.ReachPattern;
}
machine::ReachFamily Family(const Game& g) {
  return machine::ReachFamilyOf(Pattern(g));
}
// The bottom reel has come to rest and the middle reel plays the reach.
bool InReach(const Game& g) {
  return Pattern(g) != 0 && g.machine.reels.ReelsSpinning == 1 && g.machine.reels.ReelsAtRest == 2;
}
// Pattern numbers from two separate ranges. They share none with HasFishSchool, and the plain
// reach scene shuts out both sets: 19 has bubbles, 20 has the school, 34 bubbles again and 35 the
// school.
bool HasBubbles(int p) {
  return (p >= 10 && p <= 19) || (p >= 31 && p <= 34);
}
bool HasFishSchool(int p) {
  return (p >= 20 && p <= 29) || (p >= 35 && p <= 39);
}

// The countdown at its last game: the next lever makes the game a hit.
void HitAtTheNextLever(Game& g) {
  g.machine.state.RemainingRt = 1;
}

// Plays on holding Space until the state holds; at most `games` games'
// worth of passes.
bool PlayUntil(ScenePlay& p, const std::function<bool(const Game&)>& holds, int games) {
  p.HoldSpace();
  return p.PassesUntil(holds, games * kPassesPerGame);
}

// The state holds in the pass that is the frame, too.
bool StillAfter(ScenePlay& p, int passes, const std::function<bool(const Game&)>& holds) {
  return p.Passes(passes) && holds(p.game);
}

// A game of the BIG's `round`: its reels started, the player waits before
// the stops until the scene's counter has reached `at`.
bool InRoundScene(ScenePlay& p, int round, const int machine::DisplayCounters::*counter, int at) {
  // The hit is forced, but the rounds before the wanted one are played in full, hence the
  // allowance of 40 games for reaching even round 15.
  HitAtTheNextLever(p.game);
  auto spinning = [=](const Game& g) {
    return State(g).BigState == 1 && State(g).BigRound == round &&
           g.machine.reels.ReelsSpinning == 1;
  };
  if (!PlayUntil(p, spinning, 40)) return false;
  // With Space still held the stops would be pressed and the reels would come to rest. Letting go
  // keeps the game spinning while the counter climbs, and the test below still demands the same
  // round and one spinning state.
  p.LetGo();
  return p.PassesUntil(
      [=](const Game& g) { return spinning(g) && g.machine.display.*counter >= at; },
      kPassesPerGame);
}

bool TheEnding(ScenePlay& p, bool mode_one) {
  HitAtTheNextLever(p.game);
  if (!PlayUntil(
          p, [](const Game& g) { return State(g).BigState == 2; }, 40))
    return false;
  // The mode is left to the seed rather than set. A game that ends in the wrong one is given up
  // here, which sends the search to the next seed; with mode_one false, every mode but 1 will do.
  if ((State(p.game).Mode == 1) != mode_one) return false;
  // A second into the ending picture's animation.
  return StillAfter(p, kPassesPerSecond, [](const Game& g) { return State(g).BigState == 2; });
}

// Builds the table in the order name, description, first seed, script. The scripts keep nothing
// between runs, as each is run for many seeds and then once more for the drawing. Those that force
// a hit mostly allow one game, while those that wait for a reach to turn up allow 300 or 600.
std::vector<FrameScene> MakeScenes() {
  using DC = machine::DisplayCounters;
  std::vector<FrameScene> s;
  s.push_back({"normal-at-rest",
               "normal play before the first game: the scrolling background, a swimmer, the three "
               "reels at rest, the cabinet's counters at 0, the panel and the help line",
               1, [](ScenePlay& p) { return p.Passes(3 * kPassesPerSecond); }});
  s.push_back(
      {"reels-spinning",
       "credits bought with F1, the lever pulled with Up: the reels at full speed, the "
       "roulette digits running, three bet lamps lit",
       1, [](ScenePlay& p) {
         // The credits need not be there when HoldF1 returns: up to 600 passes are given for them
         // to reach 3 before the lever is pulled.
         if (!p.HoldF1()) return false;
         if (!p.PassesUntil([](const Game& g) { return State(g).Credit >= 3; },
                            10 * kPassesPerSecond))
           return false;
         if (!p.PullLever()) return false;
         if (!p.PassesUntil([](const Game& g) { return g.machine.reels.ReelsSpinning == 1; },
                            5 * kPassesPerSecond))
           return false;
         // Thirty passes after the spin begins, no reel may have stopped yet. Space was never held
         // in this scene, so no stop is pressed by the script.
         return StillAfter(p, kPassesPerSecond / 2,
                           [](const Game& g) { return g.machine.reels.ReelsAtRest == 0; });
       }});
  s.push_back({"plain-reach",
               "a plain reach on both diagonals: the middle reel sliding slowly under the "
               "stopped top and bottom reels",
               1, [](ScenePlay& p) {
                 // The family alone is not enough, since patterns with bubbles or the fish school
                 // could count as plain too. The same test is used again 60 passes later, so the
                 // reach must still be running just before the frame.
                 auto plain = [](const Game& g) {
                   return InReach(g) && Family(g) == machine::ReachFamily::kPlain &&
                          !HasBubbles(Pattern(g)) && !HasFishSchool(Pattern(g));
                 };
                 return PlayUntil(p, plain, 300) && StillAfter(p, kPassesPerSecond, plain);
               }});
  s.push_back({"bubbles", "a reach with the bubbles rising over the reels", 1, [](ScenePlay& p) {
                 return PlayUntil(
                     p,
                     [](const Game& g) {
                       return g.machine.display.BubblesActive == 1 &&
                              g.machine.display.BubbleRise2 >= 100;
                     },
                     300);
               }});
  s.push_back({"fish-school-columns",
               "the fish school of a hit's reach in its rare form: the \"en-ebig\" columns "
               "crossing the whole screen, over the cabinet, with the second school",
               11, [](ScenePlay& p) {
                 HitAtTheNextLever(p.game);
                 return PlayUntil(
                     p,
                     [](const Game& g) {
                       // Three conditions on two counters have to overlap: the columns between 400
                       // and 1500, and the school at 1500 or more. The upper bound on the columns
                       // rejects a game where they have already travelled past that range.
                       const machine::DisplayCounters& d = g.machine.display;
                       return d.FishSchoolActive == 1 && d.ColumnTravel >= 400 &&
                              d.ColumnTravel <= 1500 && d.SchoolTravel >= 1500;
                     },
                     1);
               }});
  s.push_back(
      {"rock-top",
       "the rock of pattern 38 risen to its top, taller than the window, which shows its "
       "lower part, in the green of mode 3 (the mode set to 3 before the lever: the "
       "pattern comes only in modes 3 and 4)",
       79, [](ScenePlay& p) {
         // Set before any pass is played, so the lever that starts the hit already sees mode 3.
         // The pattern is still drawn by the seed, which is why the scene needs a search and is
         // not satisfied by the mode alone.
         p.game.machine.state.Mode = 3;
         HitAtTheNextLever(p.game);
         // RockHeight is read from the game's own display, not from machine.display as the other
         // counters are. The test wants exactly 500, so a pass at any other height does not end
         // the search.
         return PlayUntil(
             p, [](const Game& g) { return Pattern(g) == 38 && g.display.RockHeight == 500; }, 1);
       }});
  s.push_back({"whirlpool", "a whirlpool reach: the whirlpool turning over the window", 1,
               [](ScenePlay& p) {
                 auto whirl = [](const Game& g) { return g.machine.reach.WhirlpoolActive == 1; };
                 return PlayUntil(p, whirl, 600) && StillAfter(p, kPassesPerSecond, whirl);
               }});
  s.push_back({"cut-in", "a cut-in reach: the cut-in sheet come down and standing in the window", 1,
               [](ScenePlay& p) {
                 return PlayUntil(
                     p,
                     [](const Game& g) {
                       return g.machine.reach.CutInActive == 1 &&
                              g.machine.display.CutInSlide >= 700;
                     },
                     600);
               }});
  s.push_back({"cut-in-won", "a cut-in reach won: its won picture at the window's top", 1,
               [](ScenePlay& p) {
                 HitAtTheNextLever(p.game);
                 return PlayUntil(
                     p,
                     [](const Game& g) {
                       // CutInActive is back at 0 here while the family still tells that this was
                       // a cut-in. The nonzero BonusWonStage separates this from the lost scene,
                       // and the slide must be caught between 720 and 740.
                       return Family(g) == machine::ReachFamily::kCutIn &&
                              State(g).BonusWonStage != 0 && g.machine.reach.CutInActive == 0 &&
                              g.machine.display.CutInSlide >= 720 &&
                              g.machine.display.CutInSlide <= 740;
                     },
                     1);
               }});
  s.push_back(
      {"cut-in-lost", "a cut-in reach lost: its lost picture sliding down out of the window", 1,
       [](ScenePlay& p) {
         return PlayUntil(
             p,
             [](const Game& g) {
               // The mirror of the won scene: no bonus stage, and all three reels at rest so that
               // the game is decided. The range 760 to 800 catches the picture on its way, not
               // before it starts or after it has gone.
               return Family(g) == machine::ReachFamily::kCutIn && State(g).BonusWonStage == 0 &&
                      g.machine.reach.CutInActive == 0 && g.machine.reels.ReelsAtRest == 3 &&
                      g.machine.display.CutInSlide >= 760 && g.machine.display.CutInSlide <= 800;
             },
             600);
       }});
  s.push_back({"revival",
               "the revival: a hit on an even number turned round, \"en-kairyu\" over the whole "
               "window while all three reels spin again",
               9, [](ScenePlay& p) {
                 HitAtTheNextLever(p.game);
                 return PlayUntil(
                     p,
                     [](const Game& g) {
                       // Only steps 75 to 99 are accepted, so a pass that finds the revival active
                       // but earlier in its course keeps playing.
                       return g.machine.reach.RevivalActive == 1 &&
                              g.machine.reach.RevivalStep >= 75 &&
                              g.machine.reach.RevivalStep <= 99;
                     },
                     1);
               }});
  s.push_back({"bonus-won",
               "the bonus won, during the fanfare: the logo come down, the lucky pictures and the "
               "reels fallen almost out of the window",
               1, [](ScenePlay& p) {
                 HitAtTheNextLever(p.game);
                 return PlayUntil(
                     p,
                     [](const Game& g) {
                       return State(g).BonusWonStage == 2 && g.machine.display.BonusSlide >= 220;
                     },
                     1);
               }});
  s.push_back({"big-idle",
               "the BIG before its first game: the idle pictures, the prompt \"リールを回してね\" "
               "and round 1",
               1, [](ScenePlay& p) {
                 HitAtTheNextLever(p.game);
                 // Space is still held during the 15 passes that follow, so the second test
                 // matters: a seed whose first BIG game has already begun by then is turned down.
                 auto idle = [](const Game& g) {
                   return State(g).BigState == 1 && g.machine.reels.ReelsSpinning == 0 &&
                          State(g).RoundGame == 0;
                 };
                 return PlayUntil(p, idle, 1) && StillAfter(p, kPassesPerSecond / 4, idle);
               }});
  // The round scenes, each at a moment its sprites are in the window.
  s.push_back({"big-round-1",
               "a BIG game of round 1 (and 7, 13), the stops not yet pressed: "
               "its two fish crossing",
               1, [](ScenePlay& p) { return InRoundScene(p, 1, &DC::SceneRun1, 600); }});
  // Rounds 2, 3 and 4 are timed by the same counter, SceneRun2, and rounds 5 and 6 by SceneRun5.
  // Only the round number tells these scenes apart, so it has to match the counter given.
  s.push_back({"big-round-2", "a BIG game of round 2 (and 8, 14): its scene over \"bg2\"", 1,
               [](ScenePlay& p) { return InRoundScene(p, 2, &DC::SceneRun2, 600); }});
  s.push_back({"big-round-3", "a BIG game of round 3 (and 9): its scene over the panorama", 1,
               [](ScenePlay& p) { return InRoundScene(p, 3, &DC::SceneRun2, 600); }});
  s.push_back({"big-round-4", "a BIG game of round 4 (and 10): its scene over \"bg2\"", 1,
               [](ScenePlay& p) { return InRoundScene(p, 4, &DC::SceneRun2, 600); }});
  s.push_back({"big-round-5", "a BIG game of round 5 (and 11): the sprites going down and right", 1,
               [](ScenePlay& p) { return InRoundScene(p, 5, &DC::SceneRun5, 300); }});
  s.push_back({"big-round-6", "a BIG game of round 6 (and 12): the sprites going up and left", 1,
               [](ScenePlay& p) { return InRoundScene(p, 6, &DC::SceneRun5, 300); }});
  s.push_back({"big-round-15", "a BIG game of round 15, the last: its scene over the panorama", 1,
               [](ScenePlay& p) { return InRoundScene(p, 15, &DC::SceneRun15, 800); }});
  s.push_back({"ending-mode-1", "the BIG's end in mode 1: the ending picture \"en-mata\" alone", 2,
               [](ScenePlay& p) { return TheEnding(p, true); }});
  s.push_back({"ending-other-mode",
               "the BIG's end in modes 2 to 4: the ending picture \"en-onem\" alone", 1,
               [](ScenePlay& p) { return TheEnding(p, false); }});
  s.push_back({"status-line-and-banner",
               "autoplay (Ctrl+F8) with the status line (Ctrl+F2) after a few games: the status "
               "line at the top, the AUTOPLAY banner at the lower left",
               1, [](ScenePlay& p) {
                 // The extra pass lets Ctrl+F2 take effect, with its keys already released, before
                 // Autoplay presses Ctrl+F8. From there the machine plays by itself, so Space is
                 // never held.
                 if (!p.HoldCtrlF(2) || !p.Pass() || !p.Autoplay()) return false;
                 return p.PassesUntil(
                     [](const Game& g) {
                       return State(g).TotalGames >= 3 && g.machine.reels.ReelsSpinning == 1;
                     },
                     5 * kPassesPerGame);
               }});
  s.push_back({"display-switch",
               "the pass of Ctrl+F7 (window to full screen): every picture released, the texts "
               "drawn onto the frame shown before",
               1, [](ScenePlay& p) {
                 // The frame shown before is the one the texts are drawn onto.
                 return p.Passes(kPassesPerSecond) && p.HoldCtrlF(7, true);
               }});
  s.push_back({"after-display-switch",
               "the first frame after Ctrl+F7: every picture loaded again, the game as before", 1,
               [](ScenePlay& p) {
                 // HoldCtrlF presses the keys, and the pass after it carries out the switch, drawn
                 // for real like the frame that will follow. Windowed at 0 confirms that the
                 // switch happened; without that test an ignored key would pass for success.
                 return p.Passes(kPassesPerSecond) && p.HoldCtrlF(7) && p.Pass(true) &&
                        p.game.loop.Windowed == 0;
               }});
  return s;
}

}  // namespace

// An empty draw function is allowed and is what the seed search uses: Pass then skips the
// switching, and asking for a drawn pass has no effect.
ScenePlay::ScenePlay(Game& g, TestPlatform& p, std::function<void(bool)> draw)
    : game(g), platform(p), draw_(std::move(draw)) {}

void ScenePlay::PlayerKeys() {
  platform.SetKey(key::kSpace, true);
  // F1 buys on its release, so it is held for one pass and let go in the next.
  const machine::MachineState& s = game.machine.state;
  // A press in one pass forces a release in the next, because f1_down_ makes buy false. With 2
  // credits, 1000 in money and no purchase running, F1 goes down now and up in the next pass; if
  // the conditions still hold after that, it goes down again.
  const bool buy = !f1_down_ && s.Credit <= 2 && s.PurchaseRunning == 0 && s.Money >= 1000;
  f1_down_ = buy;
  platform.SetKey(key::kF1, buy);
}

// Clearing holding_space_ matters as much as releasing the key, or the next Pass would call
// PlayerKeys and press Space again.
void ScenePlay::LetGo() {
  holding_space_ = f1_down_ = false;
  platform.SetKey(key::kSpace, false);
  platform.SetKey(key::kF1, false);
}

// Keys are set before RunPass so that this pass already sees them. Drawing is switched off again
// even when the loop has ended, which leaves it off between drawn passes.
bool ScenePlay::Pass(bool drawn) {
  if (holding_space_) PlayerKeys();
  if (drawn && draw_) draw_(true);
  const bool going = presentation::RunPass(game, platform);
  if (drawn && draw_) draw_(false);
  return going;
}

bool ScenePlay::Passes(int n) {
  for (int i = 0; i < n; ++i)
    if (!Pass()) return false;
  return true;
}

// A state that holds before the call is not noticed until a pass has been played, so at least one
// pass always goes by before success. False can mean either that the loop ended or that the passes
// ran out.
bool ScenePlay::PassesUntil(const std::function<bool(const Game&)>& holds, int max_passes) {
  for (int i = 0; i < max_passes; ++i) {
    if (!Pass()) return false;
    if (holds(game)) return true;
  }
  return false;
}

bool ScenePlay::HoldCtrlF(int f, bool drawn) {
  platform.SetKey(key::kCtrlLeft, true);
  // The F keys are taken as consecutive codes, so f = 7 gives kF1 + 6. Both keys are released
  // whether or not the loop goes on.
  platform.SetKey(key::kF1 + f - 1, true);
  const bool going = Pass(drawn);
  platform.SetKey(key::kF1 + f - 1, false);
  platform.SetKey(key::kCtrlLeft, false);
  return going;
}

bool ScenePlay::HoldF1() {
  platform.SetKey(key::kF1, true);
  const bool going = Pass();
  platform.SetKey(key::kF1, false);
  return going;
}

// Two passes: one with Ctrl+F8 down, and one with the keys up in which autoplay comes on.
bool ScenePlay::Autoplay() {
  return HoldCtrlF(8) && Pass();
}

bool ScenePlay::PullLever() {
  platform.SetKey(key::kUp, true);
  const bool going = Pass();
  platform.SetKey(key::kUp, false);
  return going;
}

const std::vector<FrameScene>& FrameScenes() {
  // Built on the first call and kept until the program ends, so the pointers FindFrameScene hands
  // out stay valid.
  static const std::vector<FrameScene> scenes = MakeScenes();
  return scenes;
}

const FrameScene* FindFrameScene(std::string_view name) {
  for (const FrameScene& s : FrameScenes())
    if (name == s.name) return &s;
  return nullptr;
}

// Every candidate gets a new platform and a new game, so nothing carries over from a failed try. A
// scene starting at 79 with 3 tries plays seeds 79, 80 and 81. When none succeeds, *seed is left
// as it was.
bool FindSceneSeed(const FrameScene& scene, unsigned* seed, int tries) {
  for (int i = 0; i < tries; ++i) {
    const unsigned candidate = scene.seed + static_cast<unsigned>(i);
    TestPlatform platform;
    Configure(platform, candidate);
    platform.StartLibrary();
    auto game = std::make_unique<Game>();
    presentation::SetUpGame(*game, platform);
    ScenePlay play(*game, platform);
    if (scene.play(play)) {
      *seed = candidate;
      return true;
    }
  }
  return false;
}

bool DrawScene(const FrameScene& scene, DrawnGame& drawn, const std::string& folder,
               std::string* error, unsigned* seed_used) {
  unsigned seed = 0;
  if (!FindSceneSeed(scene, &seed)) {
    *error = std::string("no seed from ") + std::to_string(scene.seed) + " on reaches scene " +
             scene.name;
    return false;
  }
  // Reported before the set-up and the replay, so the caller knows the seed even when one of those
  // fails.
  if (seed_used) *seed_used = seed;
  Configure(drawn.platform, seed);
  if (!drawn.SetUp(folder)) {
    *error = drawn.error();
    return false;
  }
  // Off for the replay, which can be thousands of passes long; the callback below turns drawing on
  // just for the passes that ask for it.
  drawn.DrawFrames(false);
  ScenePlay play(drawn.game, drawn.platform, [&drawn](bool on) { drawn.DrawFrames(on); });
  // The script stops one pass short, and Pass(true) plays the frame itself. The search has already
  // reached the state with this seed, so a failure here means that the drawn game took another
  // course or its loop ended.
  if (!scene.play(play) || !play.Pass(true)) {
    *error = std::string("scene ") + scene.name + " played differently with seed " +
             std::to_string(seed) + " on the drawn game";
    return false;
  }
  return true;
}

}  // namespace kirinuma::testing
