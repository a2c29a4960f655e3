#pragma once
// The program's entry: the library's settings, its start, the window style,
// the three environment checks, then the game.

#include "platform/platform.h"
#include "presentation/asset_table.h"

namespace kirinuma::startup {

inline constexpr char kWindowTitle[] = "ポムリケ オフライン 霧沼譚 Ver1.02";
inline constexpr int kMinimumVideoMemory = 8'000'000;

// The exit code: 0 after the game or a failed check, 1 when a picture failed
// to load, -1 when the library cannot start. With unknown_sound_key_fatal a
// sound key that has no slot ends the run at once (tests, debug builds); the
// release program passes false and plays on without that sound.
int RunProgram(platform::Platform& platform, bool unknown_sound_key_fatal = true);

// Takes the system menu and the close box off the main window.
void RemoveSystemMenu(platform::Platform& platform);

// Which environment check fails first, or kNone.
enum class EnvironmentCheck { kNone, k3DDrawing, kDesktopDepth, kVideoMemory };
// The message a failed check shows; "" for kNone.
const char* CheckMessage(EnvironmentCheck check);

// A failed check's wait: its message until any input, then the library is
// shut down. Ends at once, showing nothing, when input is already held.
// Returns the exit code, 0.
int PressAnyKeyWait(platform::Platform& platform, const char* message);

// The picture loader of the whole game (kept beside the asset table, which
// is its only caller): a failed load raises the flag and says why on
// standard error.
using presentation::LoadPicture;

}  // namespace kirinuma::startup
