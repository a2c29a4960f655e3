#pragma once
// The machine's lotteries: setting, countdown, next mode, game payout.

#include "machine/machine.h"

namespace kirinuma::machine {

// Every field to its start value, then the setting, the hint and the first countdown.
void InitMachineState(Machine& m, MachineIo& io);
int ChooseCountdown(int setting, int mode, MachineIo& io);
int ChooseNextMode(int setting, int mode, MachineIo& io);
int ChooseGamePayout(int mode, MachineIo& io);

}  // namespace kirinuma::machine
