#pragma once
// The states of the game whose frames are looked at as pixels (the golden
// frames, the review sheet of kirinuma-assets, the frame benchmark), each
// reached by playing: a seeded game from its start, driven by the keys as a
// player drives it (F1, Up, Ctrl+F2, Ctrl+F7, Ctrl+F8 for autoplay), until
// the state holds. Where waiting for the machine is no way to get there (a
// countdown of hundreds of games before a hit, or the mode a pattern needs),
// a scene sets that one field before its lever, and says so.
//
// A scene's seed is the first one, from its own on, whose game reaches the
// state. The search plays with nothing drawn; the chosen seed is then played
// again on a DrawnGame, whose last pass (the frame) alone is drawn for real.
// Everything is integer work on a scripted clock, so a scene gives the same
// frame on every run and every machine with the same pictures and font.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/game.h"
#include "support/drawn_game.h"
#include "support/test_platform.h"

namespace kirinuma::testing {

// The game a scene plays, with the keys and passes it plays by.
class ScenePlay {
 public:
  // `draw`, when given, turns the real drawing on or off (DrawnGame::DrawFrames).
  ScenePlay(presentation::Game& game, TestPlatform& platform, std::function<void(bool)> draw = {});

  presentation::Game& game;
  TestPlatform& platform;

  // One pass, drawn for real when asked and there is a screen to draw on.
  // False when the loop ended.
  bool Pass(bool drawn = false);
  bool Passes(int n);
  // Passes until the state holds (tested after each pass), at most
  // max_passes of them; false when it never did.
  bool PassesUntil(const std::function<bool(const presentation::Game&)>& holds, int max_passes);
  // Ctrl and the F key (1..8) held for one pass (drawn for real when asked)
  // and let go: the key acts in the next pass.
  bool HoldCtrlF(int f, bool drawn = false);
  // F1 alone, held for one pass and let go.
  bool HoldF1();
  // Autoplay on (Ctrl+F8), from the next pass.
  bool Autoplay();
  // The Up key held for one pass.
  bool PullLever();
  // From now on every pass plays as a player holding Space does (the lever,
  // then each stop, as soon as the machine takes them), buying credits with
  // F1 whenever they run out.
  void HoldSpace() { holding_space_ = true; }
  // Space and F1 let go: the machine waits.
  void LetGo();

 private:
  void PlayerKeys();

  std::function<void(bool)> draw_;
  bool holding_space_ = false;
  bool f1_down_ = false;
};

struct FrameScene {
  const char* name;   // also the golden frame's file name
  const char* shows;  // what a player sees in the frame
  unsigned seed;      // where the search for a seed starts
  // Plays from the start until the next pass is the frame; false when the
  // game of this seed does not get there.
  std::function<bool(ScenePlay&)> play;
};

// Every scene, from normal play at rest to the pass of a display switch.
const std::vector<FrameScene>& FrameScenes();
const FrameScene* FindFrameScene(std::string_view name);

// The length every sound played once is given (the fanfare's, the jingles'
// and the reel stops' alike), on the scripted clock.
inline constexpr std::int64_t kSceneSoundMicroseconds = 4'000'000;

// The first seed from the scene's own on (at most `tries` of them) whose game
// reaches the state; false when none does.
bool FindSceneSeed(const FrameScene& scene, unsigned* seed, int tries = 2000);

// Sets the drawn game up from the game folder and plays the scene on it with
// the seed found; its frame is then drawn.Frame(). False with the reason in
// *error. *seed_used, when given, tells the seed.
bool DrawScene(const FrameScene& scene, DrawnGame& drawn, const std::string& folder,
               std::string* error, unsigned* seed_used = nullptr);

}  // namespace kirinuma::testing
