#pragma once
// The start of a game: everything it will show and pay is settled here.

#include "machine/machine.h"

namespace kirinuma::machine {

int ChooseHitPattern(int mode, MachineIo& io);
int ChooseMissPattern(int mode, MachineIo& io);
// Holds the start until 3 seconds after the previous one, then records it.
void GameWait(Machine& m, MachineIo& io);
// Acts when the bet is complete and the lever animation has ended.
void StartGame(Machine& m, MachineIo& io);

}  // namespace kirinuma::machine
