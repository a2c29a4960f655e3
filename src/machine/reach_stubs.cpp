// Placeholders until the reach performances are built.
#include "machine/reach.h"

namespace kirinuma::machine {

void StartReach(Machine&, MachineIo&) {}
void StepReachSlide(Machine&, MachineIo&) {}
void StepRevival(Machine&, MachineIo&) {}

}  // namespace kirinuma::machine
