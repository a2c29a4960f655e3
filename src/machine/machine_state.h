#pragma once
// The machine's rule state: plain ints, set up at every start of the program.

namespace kirinuma::machine {

enum class MusicSetName { kNone, kBig, kBigSp, kSpBig };

struct ClockTime {
  int hour = 0, minute = 0, second = 0;
};

struct MachineState {
  int Setting = 1;      // 1..7, drawn once per run
  int SettingHint = 0;  // 0 none/done, 1 due after the first BIG, 2 counting down
  int Mode = 1;         // 1..4
  int StartMode = 1;    // Mode copied at every start, before a hit's transition
  int RemainingRt = 0;  // levers to the next hit game
  int GamePayout = 0;   // 0, 3 or 15
  int ReachPattern = 0;
  int ReachLine = 0;  // 0 none, 1 left, 2 centre (or both diagonals), 3 right
  int DoubleReach = 0;
  int StopTarget[3] = {0, 0, 0};  // reels 1, 2, 3

  // Medals.
  int Credit = 0;
  int Money = 100000;
  int CoinsIn = 0;
  int CoinsOut = 0;
  int NetMedalCount = 0;  // 0..999
  int PaidCount = 0;      // -1 once the game's payout is finished
  int LampHint = 0;       // 0..3
  int Betting = 0;
  int BetCount = 0;
  int PurchaseRunning = 0;
  int PurchasedCredits = 0;

  // Bonus.
  int BigState = 0;       // 0 none, 1 BIG, 2 BIG ending
  int BonusWonStage = 0;  // 0 none, 1 hit completed, 2 fanfare playing
  int BigRound = 0;
  int RoundGame = 0;
  MusicSetName MusicSet = MusicSetName::kNone;
  int BigCount = 0;
  int GamesSinceBig = 0;
  int TotalGames = 0;

  ClockTime LastStartTime;  // 0:00:00 means no start recorded
};

}  // namespace kirinuma::machine
