// Placeholder until the rest of the BIG sequence is built.
#include "machine/big_sequence.h"

namespace kirinuma::machine {

void UpdateBigStage(Machine&, MachineIo&) {}
void EndGameWhenStopped(Machine&, MachineIo&) {}
void AdvanceBonusWon(Machine&, MachineIo&) {}
void HintCountdownTick(Machine&) {}

}  // namespace kirinuma::machine
