#pragma once
// The operations the game calls on the machine it runs on: window, screen,
// pictures, text, sounds, keys, clocks and chance. Plain ints in and out, the
// way the game has always used its library: 0 success, -1 failure, or a
// handle, or a value. Two implementations: SdlPlatform for the real program
// and TestPlatform (tests/support) for tests.

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace kirinuma::platform {

// Drawing target selector for the off-screen buffer that PresentFrame shows.
inline constexpr int kBackScreen = -2;

// StartSound play modes.
inline constexpr int kPlayOnce = 1;
inline constexpr int kPlayLoop = 3;

// Keyboard scan codes (the classic PC set-1 codes the game names its keys by).
namespace key {
inline constexpr int kCtrlLeft = 0x1D;
inline constexpr int kCtrlRight = 0x9D;
inline constexpr int kSpace = 0x39;
inline constexpr int kF1 = 0x3B;  // F1..F8 are 0x3B..0x42
inline constexpr int kF8 = 0x42;
inline constexpr int kUp = 0xC8;
inline constexpr int kLeft = 0xCB;
inline constexpr int kRight = 0xCD;
inline constexpr int kDown = 0xD0;
inline constexpr int kKanji = 0x94;
}  // namespace key

// Local date and time as GetLocalDateTime fills it.
struct DateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Settings recorded before StartLibrary, applied by it ---------------
  virtual int AllowMultipleInstances(int allow) = 0;
  virtual int SetWindowTitle(const char* title) = 0;
  virtual int EnableLogFile(int enable) = 0;
  virtual int SetWindowIconResource(int resource_id) = 0;
  // Before the start: records the mode. Afterwards: switches between a
  // window (1) and full screen (0) and returns once the new mode is in force;
  // the visible screen is then the drawing target.
  virtual int ChangeWindowMode(int windowed) = 0;
  virtual int ConfigureScreenMode(int width, int height, int bits, int refresh) = 0;
  virtual int EnableAcceleratedScreen(int enable) = 0;
  virtual int SetRunWhenInactive(int run) = 0;

  // --- Library life and the window ----------------------------------------
  // 0 started; -1 when no window can be opened (nothing to shut down then).
  virtual int StartLibrary() = 0;
  virtual int ShutDownLibrary() = 0;
  // Why the last StartLibrary failed, for the error message; "" otherwise.
  virtual const char* LastStartError() const = 0;
  // Handles waiting window events; non-zero once the window has been closed.
  virtual int PumpWindowMessages() = 0;
  virtual std::intptr_t GetMainWindow() = 0;
  virtual int IsWindowActive() = 0;
  virtual int ShowMouseCursor(int show) = 0;
  // Takes the close box off the window where the window system allows it;
  // a close request still reaches PumpWindowMessages.
  virtual int RemoveSystemMenu() = 0;

  // --- Screen --------------------------------------------------------------
  virtual int Enable3DDrawing(int enable) = 0;
  virtual int QueryScreenDepth() = 0;
  virtual int QueryVideoMemory(int* total, int* free) = 0;
  virtual int SelectTargetScreen(int target) = 0;
  virtual int PresentFrame() = 0;
  virtual int EraseTargetScreen() = 0;
  virtual int MakeScreenColor(int red, int green, int blue) = 0;

  // --- Pictures ------------------------------------------------------------
  virtual int SetKeyColor(int red, int green, int blue) = 0;
  // A handle (never 0), or -1 when the file is missing or undecodable.
  virtual int LoadImageFile(const char* path) = 0;
  // Why the last LoadImageFile failed, for the error message; "" after a
  // success.
  virtual const char* LastLoadError() const = 0;
  // The pictures and sounds the next loads will ask for, each list in the
  // order it will be asked for, so that the platform may read and decode
  // them ahead on threads of its own while the game goes on. Every load
  // still gives its handle and its failure in the order it is asked, as if
  // nothing had been said. May come before StartLibrary; a list told again
  // while its files wait to be loaded changes nothing.
  virtual void PrepareFiles(const char* const* pictures, int picture_count,
                            const char* const* sounds, int sound_count) = 0;
  virtual int ReleaseAllImages(int unused) = 0;
  virtual int BlitImage(int x, int y, int image, int keyed) = 0;
  virtual int BlitImagePart(int x, int y, int src_x, int src_y, int width, int height, int image,
                            int keyed) = 0;
  // Right and bottom exclusive.
  virtual int SetClipRect(int left, int top, int right, int bottom) = 0;
  virtual int SetTintLevels(int red, int green, int blue) = 0;
  // Mode 1 alpha-blends later pictures by param (0..255); mode 0 plain.
  virtual int SelectBlendMode(int mode, int param) = 0;

  // --- Text ----------------------------------------------------------------
  // Draws already formatted UTF-8 text with the default font.
  virtual int DrawText(int x, int y, int color, std::string_view text) = 0;
  virtual int ChangeDefaultFontHeight(int pixels) = 0;
  virtual int ChangeDefaultFontWeight(int thickness) = 0;
  // False on a platform whose texts nobody sees or reads (a headless run
  // that records nothing): the texts are then not even formatted.
  virtual bool DrawsTexts() const { return true; }

  // Formats like printf, then draws. Texts of the game are short; longer
  // ones are cut at the buffer's end.
  template <typename... Args>
  int PrintTextAt(int x, int y, int color, const char* format, Args... args) {
    char buffer[512];
    if (!DrawsTexts()) return 0;
    if constexpr (sizeof...(Args) == 0) {
      return DrawText(x, y, color, format);
    } else {
      int n = std::snprintf(buffer, sizeof buffer, format, args...);
      if (n < 0) return -1;
      if (n >= static_cast<int>(sizeof buffer)) n = sizeof buffer - 1;
      return DrawText(x, y, color, std::string_view(buffer, static_cast<size_t>(n)));
    }
  }

  // --- Sounds --------------------------------------------------------------
  // A handle (never 0), or -1 when the file is missing or undecodable.
  virtual int LoadSoundFile(const char* path) = 0;
  // mode kPlayOnce or kPlayLoop; a playing sound restarts from its beginning.
  virtual int StartSound(int sound, int mode, int from_start) = 0;
  virtual int HaltSound(int sound) = 0;
  // 1 playing, 0 silent, -1 for a handle that is not valid (released ones too).
  virtual int QuerySoundPlaying(int sound) = 0;
  virtual int ReleaseAllSounds(int unused) = 0;
  virtual int HaltMusic() = 0;

  // --- Keyboard ------------------------------------------------------------
  // 1 while the key with this scan code is held, else 0.
  virtual int QueryKeyHeld(int scan_code) = 0;
  // Non-zero while any key but Kanji, any joypad input or mouse button is held.
  virtual int QueryAnyInput() = 0;

  // --- Clocks and chance ---------------------------------------------------
  // Monotonic microseconds; the argument is unused.
  virtual std::int64_t GetMicrosecondClock(int unused) = 0;
  virtual int GetLocalDateTime(DateTime* out) = 0;
  // Uniform integer in 0..n inclusive.
  virtual int RandomUpTo(int n) = 0;
  virtual void Sleep(int milliseconds) = 0;
};

}  // namespace kirinuma::platform
