/*
 * Each scan code goes from none to pending on a press, to read when asked for, and back to none at
 * the next pass; an unread press stays pending.
 */
#include "platform/key_press_latch.h"

namespace kirinuma::platform {

void KeyPressLatch::Pressed(int scan_code) {
  // A new press after a read makes the key pending again, so it outlasts the coming NextPass.
  if (scan_code >= 0 && scan_code < static_cast<int>(state_.size())) state_[scan_code] = kPending;
}

bool KeyPressLatch::Read(int scan_code) {
  if (scan_code < 0 || scan_code >= static_cast<int>(state_.size())) return false;
  State& s = state_[scan_code];
  if (s == kNone) return false;
  s = kRead;
  return true;
}

void KeyPressLatch::NextPass() {
  for (State& s : state_)
    if (s == kRead) s = kNone;
}

void KeyPressLatch::Clear() {
  state_.fill(kNone);
}

}  // namespace kirinuma::platform
