#pragma once
// The reach performances of the middle reel, and the revival.

namespace kirinuma::machine {

struct ReachState {
  int SlideCursor = 0;  // 0..19 next index; -1, -2, -3 phase codes
  int SymbolPeriod = 24;
  int SlowCells = 0;
  int ReachEscalation = 0;
  int FourCount = 0;
  int PlainReachCount = 0;
  int ReachHot = 0;

  // Effect flags of the performances, read by drawing and lamps.
  int RockActive = 0;
  int WhirlpoolActive = 0;
  int CutInActive = 0;
  int ScanCount = 0;

  // Revival.
  int RevivalActive = 0;
  int RevivalStep = 0;  // 1..150 running, -1 ended
  int RevivalSpeed = 0;
};

}  // namespace kirinuma::machine
