#include "machine/medals.h"

namespace kirinuma::machine {

namespace {

constexpr int kNetMedalMax = 999;
constexpr int kPurchaseCredits = 50;
constexpr int kPurchasePrice = 1000;
// The lamp hint tells near from far by the games left to the next hit.
constexpr int kNearHitGames = 32;

// Lamp colour for the first paid medal, from r = RandomUpTo(100): the first
// bound not below r wins.
struct LampStep {
  int bound, level;
};
// clang-format off
constexpr LampStep kLampPayout3Near[] = {{80, 1}, {95, 2}, {100, 3}};
constexpr LampStep kLampPayout3Far[] = {{95, 1}, {100, 2}};
constexpr LampStep kLampPayout15Near[] = {{80, 2}, {95, 1}, {100, 3}};
constexpr LampStep kLampPayout15Far[] = {{95, 2}, {100, 1}};
// clang-format on

template <int N>
int LampLevel(const LampStep (&table)[N], int r) {
  for (const LampStep& step : table) {
    if (r <= step.bound) return step.level;
  }
  return table[N - 1].level;
}

int DrawLampHint(const MachineState& s, MachineIo& io) {
  const int r = io.RandomUpTo(100);
  const bool near = s.RemainingRt <= kNearHitGames;
  if (s.GamePayout == 3)
    return near ? LampLevel(kLampPayout3Near, r) : LampLevel(kLampPayout3Far, r);
  return near ? LampLevel(kLampPayout15Near, r) : LampLevel(kLampPayout15Far, r);
}

}  // namespace

void BetStep(Machine& m, MachineIo& io) {
  MachineState& s = m.state;
  if (s.Betting != 1) return;
  s.BetCount += 1;
  if (s.BetCount <= 3) {
    s.Credit -= 1;
    s.CoinsIn += 1;
    if (s.NetMedalCount > 0) s.NetMedalCount -= 1;
  }
  // The completing fourth tick sounds too, and so does any late tick that
  // runs before the frame has closed the bet.
  io.StartSound("medal2", kSoundOnce);
  if (s.BetCount >= 5) s.BetCount = 4;
}

void PayoutStep(Machine& m, MachineIo& io) {
  MachineState& s = m.state;
  if (m.reels.ReelsSpinning != 0 || s.GamePayout == 0 || s.PaidCount == -1) return;
  s.PaidCount += 1;
  s.CoinsOut += 1;
  s.NetMedalCount += 1;
  s.Credit += 1;
  if (s.PaidCount == 1) {
    io.StartSound("rstop", kSoundLoop);
    s.LampHint = DrawLampHint(s, io);
  }
  if (s.NetMedalCount >= kNetMedalMax) s.NetMedalCount = kNetMedalMax;
  if (s.PaidCount == s.GamePayout) {
    s.PaidCount = -1;
    io.HaltSound("rstop");
  }
}

void PurchaseTick(Machine& m) {
  MachineState& s = m.state;
  if (s.PurchaseRunning != 1) return;
  s.Credit += 1;
  s.PurchasedCredits += 1;
  if (s.PurchasedCredits >= kPurchaseCredits) s.PurchaseRunning = 0;
}

void RequestCoinPurchase(Machine& m) {
  MachineState& s = m.state;
  if (s.Credit > 2 || s.Money < kPurchasePrice || s.PurchaseRunning != 0) return;
  s.Money -= kPurchasePrice;
  s.PurchaseRunning = 1;
  s.PurchasedCredits = 0;
}

int PayoutRate(const MachineState& s) {
  if (s.CoinsIn == 0 || s.CoinsOut == 0) return 0;
  // In 64 bits: a long autoplay run takes CoinsOut x 100 past the int range.
  return static_cast<int>(static_cast<long long>(s.CoinsOut) * 100 / s.CoinsIn);
}

}  // namespace kirinuma::machine
