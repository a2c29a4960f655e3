// The texts and the data panel that close every frame, over everything else:
// the blended data panel and its eight values, the status line, the autoplay
// banner, the help line, then the frame-rate and video-memory lines.
#include <cstdint>

#include "machine/medals.h"
#include "presentation/frame_hooks.h"
#include "presentation/outlined_text.h"

namespace kirinuma::presentation {

namespace {

using machine::MachineState;

const PictureRef kDataPanel("datamini");
constexpr int kDataPanelX = 80, kDataPanelY = 30;
constexpr int kDataPanelAlpha = 160;

constexpr const char kStatusLine[] = "設定:%d IN:%d OUT:%d 機械割 %d％ MODE:%d,残りRT:%d";
constexpr int kStatusLineX = 59, kStatusLineY = 2;  // its shadow 1 right, 1 down
constexpr const char kAutoPlayBanner[] = "ＡＵＴＯＰＬＡＹ";
constexpr int kAutoPlayBannerX = 9, kAutoPlayBannerY = 440;
constexpr const char kHelpLine[] =
    "Ctrl+F1:コイン Ctrl+F3:終了 Ctrl+F7:Window切り替え Ctrl+F8 AutoPlay";
constexpr int kHelpLineX = 300, kHelpLineY = 465;  // its shadow 1 right, 1 up

// The panel's values in drawing order; the labels are the picture's own.
// Three fields have no value of their own and always show 0.
struct PanelValue {
  int MachineState::*value;  // nullptr: the constant 0
  int x, y;
};
constexpr PanelValue kPanelValues[8] = {
    {&MachineState::Credit, 430, 50},
    {&MachineState::Money, 430, 35},
    {nullptr, 320, 50},
    {nullptr, 320, 35},
    {nullptr, 255, 50},
    {&MachineState::BigCount, 255, 35},
    {&MachineState::GamesSinceBig, 180, 50},
    {&MachineState::TotalGames, 180, 35},
};

constexpr const char kFrameRateLine[] = "fps: %d ";
constexpr const char kTotalMemoryLine[] = "maxmem: %d ";
constexpr const char kFreeMemoryLine[] = "nowmem: %d";
constexpr int kOverlayX = 500;
constexpr int kFrameRateY = 420, kTotalMemoryY = 440, kFreeMemoryY = 450;
constexpr std::int64_t kFrameCountMicroseconds = 1'000'000;

int White(platform::Platform& p) {
  return p.MakeScreenColor(255, 255, 255);
}
int Black(platform::Platform& p) {
  return p.MakeScreenColor(0, 0, 0);
}
int Red(platform::Platform& p) {
  return p.MakeScreenColor(255, 0, 0);
}

// Wraps instead of overflowing, as the clock's signed 64-bit arithmetic always has.
std::int64_t ClockDifference(std::int64_t later, std::int64_t earlier) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(later) -
                                   static_cast<std::uint64_t>(earlier));
}

}  // namespace

void DrawPanelAndTexts(Game& game, platform::Platform& platform) {
  const MachineState& s = game.machine.state;
  const Controls& c = game.controls;

  // The blend is set and reset in every frame, panel or not; no text is blended.
  platform.SelectBlendMode(1, kDataPanelAlpha);
  if (c.DataPanelShown) {
    platform.BlitImage(kDataPanelX, kDataPanelY, kDataPanel.Handle(game.assets), 0);
  }
  platform.SelectBlendMode(0, 0);

  if (c.StatusLineShown) {
    const int rate = machine::PayoutRate(s);
    platform.PrintTextAt(kStatusLineX + 1, kStatusLineY + 1, Black(platform), kStatusLine,
                         s.Setting, s.CoinsIn, s.CoinsOut, rate, s.Mode, s.RemainingRt);
    platform.PrintTextAt(kStatusLineX, kStatusLineY, White(platform), kStatusLine, s.Setting,
                         s.CoinsIn, s.CoinsOut, rate, s.Mode, s.RemainingRt);
  }

  if (c.AutoPlay) {
    OutlinedText(platform, kAutoPlayBannerX, kAutoPlayBannerY, White(platform), Red(platform),
                 kAutoPlayBanner);
  }

  if (c.DataPanelShown) {
    const int outline = Black(platform), fill = White(platform);
    for (const PanelValue& v : kPanelValues) {
      OutlinedText(platform, v.x, v.y, outline, fill, "%d", v.value ? s.*v.value : 0);
    }
  }

  platform.PrintTextAt(kHelpLineX + 1, kHelpLineY - 1, Black(platform), kHelpLine);
  platform.PrintTextAt(kHelpLineX, kHelpLineY, White(platform), kHelpLine);
}

void DrawFrameOverlay(Game& game, platform::Platform& platform) {
  DisplayState& d = game.display;
  // A count ends once a second has passed; the time to the fresh reading
  // belongs to no count.
  const std::int64_t now = platform.GetMicrosecondClock(0);
  if (ClockDifference(now, d.FrameCountStart) >= kFrameCountMicroseconds) {
    d.FrameCountStart = platform.GetMicrosecondClock(0);
    d.FrameRateShown = d.FrameCount;
    d.FrameCount = 0;
  }
  platform.PrintTextAt(kOverlayX, kFrameRateY, White(platform), kFrameRateLine,
                       static_cast<int>(d.FrameRateShown));

  int total = 0, free = 0;
  platform.QueryVideoMemory(&total, &free);
  platform.PrintTextAt(kOverlayX, kTotalMemoryY, White(platform), kTotalMemoryLine, total);
  platform.PrintTextAt(kOverlayX, kFreeMemoryY, White(platform), kFreeMemoryLine, free);

  d.FrameCount += 1;
}

}  // namespace kirinuma::presentation
