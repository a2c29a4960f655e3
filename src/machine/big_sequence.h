#pragma once
// From a completed hit through the fanfare into the BIG, its 15 rounds, its
// end and the setting hint; and the end of every game.

#include "machine/machine.h"

namespace kirinuma::machine {

void StartBigGame(Machine& m, MachineIo& io);
void UpdateBigStage(Machine& m, MachineIo& io);
void EndGameWhenStopped(Machine& m, MachineIo& io);
void AdvanceBonusWon(Machine& m, MachineIo& io);
void HintCountdownTick(Machine& m);

}  // namespace kirinuma::machine
