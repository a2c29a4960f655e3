#pragma once
// The cut-in reach: the double reach's performance on both diagonals.

#include "machine/machine.h"

namespace kirinuma::machine {

void StepCutInReach(Machine& m, MachineIo& io);

}  // namespace kirinuma::machine
