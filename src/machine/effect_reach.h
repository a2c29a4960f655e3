#pragma once
// The rock and whirlpool reaches: one performance, told apart by the effect
// flag it raises (RockActive or WhirlpoolActive).

#include "machine/machine.h"

namespace kirinuma::machine {

void StepEffectReach(Machine& m, MachineIo& io, int& effect);

}  // namespace kirinuma::machine
