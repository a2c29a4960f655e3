/*
 * Sets up the platform layer, starts its library, makes three environment checks and hands the
 * Game to RunSlotMachine, turning the outcome into an exit code. RunProgram drives the order:
 * ApplySettings comes before StartLibrary, the checks after it. A failed check takes its text from
 * CheckMessage to PressAnyKeyWait, which shuts the library down itself, so a run that started the
 * library shuts it down once on either way out.
 */
#include "startup/program_entry.h"

#include <cstdio>

#include "presentation/game.h"
#include "presentation/main_loop.h"

namespace kirinuma::startup {

namespace {

constexpr char kPressAnyKey[] = "何かKeyを押すと終了します";
constexpr int kMessageX = 30;
constexpr int kMessageY = 200;
constexpr int kPressAnyKeyY = 220;

void ApplySettings(platform::Platform& platform, presentation::Game& game) {
  platform.AllowMultipleInstances(1);
  platform.SetWindowTitle(kWindowTitle);
  platform.EnableLogFile(0);
  platform.SetWindowIconResource(101);
  game.loop.Windowed = 1;
  game.loop.ReloadPending = 0;
  platform.ChangeWindowMode(1);
  platform.ConfigureScreenMode(640, 480, 16, -1);
  platform.EnableAcceleratedScreen(1);
  platform.SetRunWhenInactive(1);
}

}  // namespace

const char* CheckMessage(EnvironmentCheck check) {
  switch (check) {
    case EnvironmentCheck::k3DDrawing:
      return "グラフィックボードが3D対応してません。";
    case EnvironmentCheck::kDesktopDepth:
      return "Windowsの画面の色を16ビットにして下さい。";
    case EnvironmentCheck::kVideoMemory:
      return "グラフィックボードのビデオメモリが8M以下の為入場できません。";
    case EnvironmentCheck::kNone:
      break;
  }
  // Reached for kNone, and it also gives a value outside the enum a defined result.
  return "";
}

void RemoveSystemMenu(platform::Platform& platform) {
  platform.RemoveSystemMenu();
}

int PressAnyKeyWait(platform::Platform& platform, const char* message) {
  if (platform.QueryAnyInput() == 0) {
    const int white = platform.MakeScreenColor(255, 255, 255);
    // The visible screen is still the target: the texts show at once, and
    // the present only paces the wait.
    do {
      platform.PrintTextAt(kMessageX, kMessageY, white, message);
      platform.PrintTextAt(kMessageX, kPressAnyKeyY, white, kPressAnyKey);
      platform.PresentFrame();
    } while (platform.QueryAnyInput() == 0);
  }
  platform.ShutDownLibrary();
  return 0;
}

int RunProgram(platform::Platform& platform, bool unknown_sound_key_fatal) {
  // The Game holds every state of the run; it starts here because the
  // window mode is part of the settings made before the library starts.
  presentation::Game game;
  game.loop.UnknownSoundKeyFatal = unknown_sound_key_fatal;
  ApplySettings(platform, game);

  // Nothing has started yet when this fails, so the return leaves out ShutDownLibrary.
  if (platform.StartLibrary() == -1) {
    std::fprintf(stderr, "kirinuma: cannot start: %s\n", platform.LastStartError());
    return -1;
  }
  RemoveSystemMenu(platform);
  platform.ShowMouseCursor(1);

  // The desktop's depth counts only in a window; ApplySettings has set Windowed to 1, so a 32-bit
  // desktop fails here.
  const bool depth_failed = game.loop.Windowed == 1 && platform.QueryScreenDepth() != 16;
  platform.SetKeyColor(0, 0, 0);
  const bool drawing_3d_failed = platform.Enable3DDrawing(1) == -1;
  // Starting from zero, a query that writes nothing counts as too little memory.
  int total = 0, free = 0;
  platform.QueryVideoMemory(&total, &free);
  const bool memory_failed = total < kMinimumVideoMemory;

  EnvironmentCheck failed = EnvironmentCheck::kNone;
  // All three results are known by now, and this order picks the one message: a machine that fails
  // both 3D and memory hears only about 3D.
  if (drawing_3d_failed)
    failed = EnvironmentCheck::k3DDrawing;
  else if (depth_failed)
    failed = EnvironmentCheck::kDesktopDepth;
  else if (memory_failed)
    failed = EnvironmentCheck::kVideoMemory;
  if (failed != EnvironmentCheck::kNone) return PressAnyKeyWait(platform, CheckMessage(failed));

  const int result = presentation::RunSlotMachine(game, platform);
  platform.ShutDownLibrary();
  return result;
}

}  // namespace kirinuma::startup
