/*
 * Sets a window manager hint through Xlib and answers which game keys are down. Attach translates
 * the key table into X key codes, and Held and AnyHeld test those codes against a 32-byte key map
 * that Keys fetches when the kept one has been forgotten.
 */
#include "platform/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/key_map.h"

namespace kirinuma::platform {

bool RemoveCloseFunction(_XDisplay* display, unsigned long window) {
  if (display == nullptr || window == 0) return false;
  const Atom hints_atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  if (hints_atom == None) return false;
  // flags, functions, decorations, input mode, status: only functions set,
  // so the decorations stay the window manager's choice.
  long hints[5] = {static_cast<long>(kMwmHintsFunctions),
                   static_cast<long>(kMwmFuncAll | kMwmFuncClose), 0, 0, 0};
  // Format 32 data is handed to Xlib as an array of long, even where long has 64 bits.
  XChangeProperty(display, window, hints_atom, hints_atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  XSync(display, False);  // in force on return, for the window manager and everyone else
  return true;
}

void X11KeyReader::Attach(_XDisplay* display) {
  display_ = display;
  fresh_ = false;
  keycode_.fill(0);
  if (display == nullptr) return;
  for (const auto& k : KeyTable()) {
    if (k.keysym == 0) continue;
    // XKeysymToKeycode gives 0 for a keysym the keyboard lacks, which Held then reports as -1.
    keycode_[k.scan_code & 0xFF] = static_cast<std::uint8_t>(XKeysymToKeycode(display, k.keysym));
  }
}

const char* X11KeyReader::Keys() {
  if (!fresh_) {
    XQueryKeymap(display_, keys_);
    ++requests_;
    fresh_ = true;
  }
  return keys_;
}

int X11KeyReader::Held(int scan_code) {
  if (display_ == nullptr || scan_code < 0 || scan_code > 0xFF) return -1;
  const unsigned code = keycode_[scan_code];
  if (code == 0) return -1;
  // One bit per key code: code 38 is bit 6 of byte 4.
  return (Keys()[code / 8] >> (code % 8)) & 1;
}

bool X11KeyReader::AnyHeld() {
  if (display_ == nullptr) return false;
  const char* keys = Keys();
  for (unsigned code : keycode_)
    if (code != 0 && ((keys[code / 8] >> (code % 8)) & 1)) return true;
  return false;
}

}  // namespace kirinuma::platform
