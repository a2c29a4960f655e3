// Placeholder until the medals are built.
#include "machine/medals.h"

namespace kirinuma::machine {

void BetStep(Machine&, MachineIo&) {}
void PayoutStep(Machine&, MachineIo&) {}
void PurchaseTick(Machine&) {}
void RequestCoinPurchase(Machine&) {}
int PayoutRate(const MachineState&) { return 0; }

}  // namespace kirinuma::machine
