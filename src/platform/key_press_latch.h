#pragma once
// Keys are read as held or not, once or a few times a pass. A tap whose
// press and release both arrive between two passes would never be seen, so
// every press is latched until a pass has read its key: the key then counts
// as held for the rest of that pass, as if it had been held through it.

#include <array>
#include <cstdint>

namespace kirinuma::platform {

class KeyPressLatch {
 public:
  // A key went down (a first press, not a repeat).
  void Pressed(int scan_code);
  // True when the key has a press this pass still owes to the game. Reading
  // spends the press at the next pass, whether the key is still held or not,
  // so a key held through several passes gains no extra pass after it.
  bool Read(int scan_code);
  // The start of a pass: the presses read in the pass before are spent.
  void NextPass();
  void Clear();

 private:
  enum State : std::uint8_t { kNone, kPending, kRead };
  std::array<State, 256> state_{};  // by scan code
};

}  // namespace kirinuma::platform
