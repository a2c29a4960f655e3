#pragma once
// Medals: the bet, the payout, coin purchases and the payout rate.

#include "machine/machine.h"

namespace kirinuma::machine {

void BetStep(Machine& m, MachineIo& io);
void PayoutStep(Machine& m, MachineIo& io);
void PurchaseTick(Machine& m);
// F1 or autoplay asks for 50 credits.
void RequestCoinPurchase(Machine& m);
int PayoutRate(const MachineState& s);

}  // namespace kirinuma::machine
