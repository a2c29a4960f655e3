#pragma once
// The lever and the stop buttons as the rules and the keys share them.

namespace kirinuma::machine {

struct LeverState {
  int LeverAccepted = 0;
  int StartPending = 0;
  int LeverFrame = 0;               // 0..5
  int StopKeyReady[3] = {0, 0, 0};  // Left, Down, Right
  int StopButtonLamp[3] = {0, 0, 0};
  int StopButtonArming = 0;
  int StopLock = 0;
};

}  // namespace kirinuma::machine
