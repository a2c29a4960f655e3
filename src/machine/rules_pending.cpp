// Placeholder until the lotteries, strips, targets and start are built.
#include "machine/game_start.h"
#include "machine/lotteries.h"
#include "machine/reel_strips.h"
#include "machine/stop_targets.h"

namespace kirinuma::machine {

void InitMachineState(Machine& m, MachineIo&) { m = Machine{}; }
int ChooseCountdown(int, int, MachineIo&) { return 1; }
int ChooseNextMode(int, int mode, MachineIo&) { return mode; }
int ChooseGamePayout(int, MachineIo&) { return 0; }
// This and CellAt are also defined in reel_strips.cpp, so a program can link only one of the two.
const char* WindowCode(int, int) { return "000"; }
char CellAt(int, int, int) { return '0'; }
// Stays within 1 to 3, since the column minus 1 serves as a cell position.
int ChooseReachColumn(MachineIo&) { return 1; }
void ChooseHitTargets(Machine&, int, int, MachineIo&) {}
void ChooseMissTargets(Machine&, int, MachineIo&) {}
void PlaceReelsAtStart(Machine&, MachineIo&) {}
// ChooseHitTargets treats 30 as a single reach; for ChooseMissTargets, the 0 below means no reach.
int ChooseHitPattern(int, MachineIo&) { return 30; }
int ChooseMissPattern(int, MachineIo&) { return 0; }
void GameWait(Machine&, MachineIo&) {}
void StartGame(Machine&, MachineIo&) {}

}  // namespace kirinuma::machine
