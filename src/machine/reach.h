#pragma once
// The reach performances of the middle reel and the revival.

#include "machine/machine.h"

namespace kirinuma::machine {

// Reel 3 has come to rest in a game with a ReachPattern.
void StartReach(Machine& m, MachineIo& io);
// One step of reel 2's reach slide, by the pattern's performance.
void StepReachSlide(Machine& m, MachineIo& io);
// The revival's own step, once per simulation step after the payout.
void StepRevival(Machine& m, MachineIo& io);

}  // namespace kirinuma::machine
