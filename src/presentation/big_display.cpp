// The display window during the BIG (round scenes, idle pictures and prompt,
// round number) and while it ends, and the round scenes' moves.
#include "presentation/frame_hooks.h"
#include "presentation/outlined_text.h"

namespace kirinuma::presentation {

namespace {

const PictureRef kPanorama("bg2");
const PictureRef kGyo1("en-gyo1");
const PictureRef kGyo2("en-gyo2");
const PictureRef kGyo3("en-gyo3");
const PictureRef kGyo4("en-gyo4");
const PictureRef kGyo5("en-gyo5");
const PictureRef kGyo6("en-gyo6");
const PictureRef kNuvokamiMini("en-nuvokami-mini");
const PictureRef kRoundFrame("en-round-bg");

const Sheet kE1{PictureRef("en-e1"), 300, 85};
const Sheet kE2{PictureRef("en-e2"), 120, 85};
const Sheet kE3{PictureRef("en-e3"), 360, 85};
const Sheet kE4{PictureRef("en-e4"), 120, 66};
const Sheet kE5{PictureRef("en-e5"), 120, 66};
const Sheet kRoundNumber{PictureRef("en-round"), 90, 90};
const Sheet kEndingMata{PictureRef("en-mata"), kWindowWidth, kWindowHeight};
const Sheet kEndingOnem{PictureRef("en-onem"), kWindowWidth, kWindowHeight};

constexpr const char kPrompt[] = "リールを回してね";
// The prompt's white outline, then its red fill two pixels right of the
// outline's centre.
constexpr int kPromptOutlineX = 270, kPromptX = 272, kPromptY = 350;

// The pictures of one frame: whole pictures opaque, parts keyed.
class Pictures {
 public:
  Pictures(const Game& game, platform::Platform& platform)
      : assets_(game.assets), platform_(platform) {}

  void Whole(const PictureRef& picture, int x, int y) {
    platform_.BlitImage(x, y, picture.Handle(assets_), 0);
  }
  void Part(const PictureRef& picture, int x, int y, int src_x, int width, int height) {
    platform_.BlitImagePart(x, y, src_x, 0, width, height, picture.Handle(assets_), 1);
  }
  void Cell(const Sheet& sheet, int cell, int x, int y) {
    DrawCell(platform_, assets_, sheet, cell, x, y);
  }
  // The "bg2" panorama from its pan position, the backdrop of most scenes.
  void Panorama(int pan) {
    Part(kPanorama, kWindowLeft, kWindowTop, pan, kWindowWidth, kWindowHeight);
  }

 private:
  const AssetSlots& assets_;
  platform::Platform& platform_;
};

// The seven round scenes, by round. Some share their counters: rounds 2 to 4,
// 8 to 10 and 14 run on SceneRun2, rounds 5, 6, 11 and 12 on SceneRun5.
enum class Scene {
  kNone,
  kRounds1_7_13,
  kRounds2_8_14,
  kRounds3_9,
  kRounds4_10,
  kRounds5_11,
  kRounds6_12,
  kRound15
};

constexpr Scene kSceneOfRound[16] = {
    Scene::kNone,         Scene::kRounds1_7_13, Scene::kRounds2_8_14, Scene::kRounds3_9,
    Scene::kRounds4_10,   Scene::kRounds5_11,   Scene::kRounds6_12,   Scene::kRounds1_7_13,
    Scene::kRounds2_8_14, Scene::kRounds3_9,    Scene::kRounds4_10,   Scene::kRounds5_11,
    Scene::kRounds6_12,   Scene::kRounds1_7_13, Scene::kRounds2_8_14, Scene::kRound15,
};

Scene SceneOf(int round) {
  return round >= 0 && round < 16 ? kSceneOfRound[round] : Scene::kNone;
}

// v truncated toward zero, as the scenes' heights are.
int Truncate(double v) {
  return static_cast<int>(v);
}

void DrawRoundScene(Pictures& p, Scene scene, const machine::DisplayCounters& c, int frame) {
  const double f = 0.9 * c.SceneRun5;
  switch (scene) {
    case Scene::kRounds1_7_13:
      if (c.SceneRun1 < 0) break;
      p.Whole(kGyo2, 561 - c.SceneRun1, 116);
      p.Whole(kGyo1, c.SceneRun1 - 600, 116);
      break;
    case Scene::kRounds2_8_14:
      if (c.SceneRun2 < 0) break;
      p.Whole(kPanorama, 81, 116);
      p.Cell(kE1, frame, 561 - c.SceneDrift2, 300);
      p.Whole(kGyo3, c.SceneRun2 - 400, 116);
      break;
    case Scene::kRounds3_9:
      p.Panorama(c.ScenePan);
      p.Whole(kGyo3, c.SceneRun2 - 600, 116);
      p.Cell(kE2, frame, 571 - c.SceneDrift2, 150);
      p.Cell(kE2, frame, 950 - 2 * c.SceneDrift2, 200);
      p.Cell(kE2, frame, 540 - c.SceneDrift2, 250);
      break;
    case Scene::kRounds4_10:
      if (c.SceneRun2 < 0) break;
      p.Whole(kPanorama, 81, 116);
      p.Cell(kE3, frame, 120, 280);
      p.Whole(kGyo3, c.SceneRun2 - 400, 116);
      break;
    case Scene::kRounds5_11:
      p.Panorama(c.ScenePan);
      if (c.SceneRun5 < 0) break;
      p.Cell(kE4, frame, c.SceneRun5 - 50, Truncate(f));
      p.Cell(kE4, frame, c.SceneRun5 - 120, Truncate(f - 40));
      p.Cell(kE4, frame, c.SceneRun5 - 200, Truncate(f - 150));
      p.Cell(kE4, frame, c.SceneRun5 + 20, Truncate(f - 60));
      p.Cell(kE4, frame, c.SceneRun5 - 220, Truncate(f + 10));
      p.Whole(kGyo4, c.SceneRun5 - 50, Truncate(f));
      break;
    case Scene::kRounds6_12:
      p.Panorama(c.ScenePan);
      if (c.SceneRun5 < 0) break;
      p.Cell(kE5, frame, 600 - c.SceneRun5, Truncate(400 - f));
      p.Cell(kE5, frame, 400 - c.SceneRun5, Truncate(460 - f));
      p.Cell(kE5, frame, 450 - c.SceneRun5, Truncate(580 - f));
      p.Cell(kE5, frame, 500 - c.SceneRun5, Truncate(650 - f));
      p.Whole(kGyo5, 500 - c.SceneRun5, Truncate(600 - f));
      p.Whole(kGyo5, 600 - c.SceneRun5, Truncate(700 - f));
      break;
    case Scene::kRound15:
      p.Panorama(c.ScenePan);
      p.Part(kNuvokamiMini, 560 - c.ScenePan, 216, 0, 120, 162);
      if (c.SceneRun15 < 0) break;
      p.Whole(kGyo2, 561 - c.SceneRun15, 116);
      p.Whole(kGyo6, 2500 - c.SceneDrift15, 116);
      break;
    case Scene::kNone:
      break;
  }
}

// One step of a scene's run: `run` moves by `speed` while it is not over and
// is over (-1) once it reaches `end`. True in the step in which it ends.
bool Advance(int& run, int speed, int end) {
  if (run < 0) return false;
  run += speed;
  if (run < end) return false;
  run = -1;
  return true;
}

void DrawPrompt(platform::Platform& platform) {
  if (!platform.DrawsTexts()) return;
  DrawTextOutline(platform, kPromptOutlineX, kPromptY, platform.MakeScreenColor(255, 255, 255),
                  kPrompt);
  platform.DrawText(kPromptX, kPromptY, platform.MakeScreenColor(255, 0, 0), kPrompt);
}

}  // namespace

void DrawBigDisplay(Game& game, platform::Platform& platform) {
  const machine::Machine& m = game.machine;
  const DisplayState& d = game.display;
  Pictures p(game, platform);
  DrawDisplayBackground(game, platform, false);
  if (m.reels.ReelsSpinning == 1) {
    WindowClip clip(platform);
    DrawRoundScene(p, SceneOf(m.state.BigRound), m.display, d.SceneFrame);
  } else {
    p.Cell(kLuckyA, d.LuckyAFrame, 81, 116);
    p.Cell(kLogo, d.LogoFrame, 150, 121);
    DrawPrompt(platform);
  }
  p.Whole(kRoundFrame, 95, 120);
  p.Cell(kRoundNumber, m.state.BigRound - 1, 83, 135);
  // The BIG form of the roulette; between games it ends with the payout.
  DrawRoulette(game, platform);
}

void DrawBigEnding(Game& game, platform::Platform& platform) {
  // Alone in the window: its key-coloured pixels show the cabinet beneath.
  Pictures p(game, platform);
  p.Cell(game.machine.state.Mode == 1 ? kEndingMata : kEndingOnem, game.display.EndingFrame, 81,
         116);
}

void StepRoundScene(Game& game) {
  machine::Machine& m = game.machine;
  if (m.reels.ReelsSpinning != 1) return;
  machine::DisplayCounters& c = m.display;
  switch (SceneOf(m.state.BigRound)) {
    case Scene::kRounds1_7_13:
      Advance(c.SceneRun1, 5, 1500);
      break;
    case Scene::kRounds2_8_14:
    case Scene::kRounds3_9:
    case Scene::kRounds4_10:
      if (c.SceneRun2 < 0) break;
      c.SceneDrift2 += 2;
      if (Advance(c.SceneRun2, 3, 2500)) c.SceneDrift2 = 0;
      break;
    case Scene::kRounds5_11:
    case Scene::kRounds6_12:
      Advance(c.SceneRun5, 5, 1000);
      break;
    case Scene::kRound15:
      if (c.SceneRun15 < 0) break;
      c.SceneDrift15 += 15;
      Advance(c.SceneRun15, 5, 2000);
      break;
    case Scene::kNone:
      break;
  }
}

void StepTimer5BigDisplay(Game& game) {
  constexpr int kEndingCells = 4, kSceneCells = 6, kPanEnd = 160;
  DisplayState& d = game.display;
  StepCycle(d.EndingFrame, kEndingCells);
  StepCycle(d.SceneFrame, kSceneCells);
  int& pan = game.machine.display.ScenePan;
  if (pan < kPanEnd) pan += 1;
}

}  // namespace kirinuma::presentation
