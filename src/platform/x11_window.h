#pragma once
// What the window needs from X11 beyond SDL: the Motif hints that take the
// close function off the window, and the keyboard read from the server, so
// the game's keys count while another window has the focus.

#include <array>
#include <cstdint>

struct _XDisplay;  // Xlib's Display, kept out of this header for its macros

namespace kirinuma::platform {

// Motif window-manager hint bits.
inline constexpr unsigned long kMwmHintsFunctions = 1UL << 0;
inline constexpr unsigned long kMwmFuncAll = 1UL << 0;
inline constexpr unsigned long kMwmFuncClose = 1UL << 5;

// Asks the window manager for every window function but close (in Motif
// hints, "all" plus a function means all except it). False when the hint
// could not be set.
bool RemoveCloseFunction(_XDisplay* display, unsigned long window);

// Reads the game's keys, and those alone, from the X server's key map. The
// map is asked for once and kept until Forget, so that a pass reading a
// dozen keys makes one request to the server rather than one a key.
class X11KeyReader {
 public:
  // Looks up the key codes of the game's keys on this display.
  void Attach(_XDisplay* display);
  void Detach() { display_ = nullptr; }
  bool attached() const { return display_ != nullptr; }
  // 1 held, 0 not held, -1 not a key this reader knows.
  int Held(int scan_code);
  // True while any of the game's keys is held.
  bool AnyHeld();
  // The next read asks the server again.
  void Forget() { fresh_ = false; }
  // Key map requests made so far.
  int requests() const { return requests_; }

 private:
  const char* Keys();

  _XDisplay* display_ = nullptr;
  std::array<std::uint8_t, 256> keycode_{};  // by scan code; 0 none
  char keys_[32] = {};
  bool fresh_ = false;
  int requests_ = 0;
};

}  // namespace kirinuma::platform
