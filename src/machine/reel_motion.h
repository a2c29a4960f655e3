#pragma once
// Reel motion: spin-up, full speed, the fixed stop order and the stop slides.

#include "machine/machine.h"

namespace kirinuma::machine {

inline constexpr int kFullSpeed = 60;

void StartReels(Machine& m);
// One accepted stop press: the n-th press stops reel 1, reel 3, then reel 2.
void PressStop(Machine& m);
int StopSlideStart(int target, int stop_count);
void FindReachStart(Machine& m);
// The reel part of one simulation step; only while ReelsSpinning is 1.
void StepReels(Machine& m, MachineIo& io);
int WrapReelOffset(int offset, int length);

}  // namespace kirinuma::machine
