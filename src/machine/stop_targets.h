#pragma once
// Where the reels stop: the reach of each pattern and the three stop targets.

#include "machine/machine.h"

namespace kirinuma::machine {

int ChooseReachColumn(MachineIo& io);
void ChooseHitTargets(Machine& m, int pattern, int mode, MachineIo& io);
void ChooseMissTargets(Machine& m, int pattern, MachineIo& io);
void PlaceReelsAtStart(Machine& m, MachineIo& io);

}  // namespace kirinuma::machine
