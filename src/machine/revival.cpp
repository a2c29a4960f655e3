/*
 * Runs the revival one step per StepRevival call, which sets the speed that StepReels adds to all
 * three reels. At step 100 it puts the reels on a preset for the reach column, lets them roll one
 * last cell, and hands over to ReachWin at step 150.
 */
#include "machine/revival.h"

#include "machine/reach.h"
#include "machine/reach_internal.h"

namespace kirinuma::machine {

namespace {

// clang-format off
constexpr RevivalPreset kRevivalPresets[] = {
  // line, draw, reel 1 / reel 2 / reel 3     rests on       triple
  {1,  0, {240, 1200, 1200}},            //  3 / 11 / 11    7 7 7
  {1,  1, {720, 720, 720}},              //  7 /  7 /  7    5 5 5
  {1,  2, {1200, 240, 240}},             // 11 /  3 /  3    3 3 3
  {1,  3, {1680, 2160, 1920}},           // 15 / 19 / 17    1 1 1
  {1,  4, {1920, 1680, 1680}},           // 17 / 15 / 15    9 9 9
  {2, -1, {1800, 1560, 1560}},           // 16 / 14 / 14    9 9 9
  {3, -1, {1680, 1440, 1440}},           // 15 / 13 / 13    9 9 9
};

// The reels' speed by the revival's step (the new value of RevivalStep).
struct SpeedSpan {
  int first, last, speed;
};
// The spans cover steps 1 to 150 without a gap. Steps 100 to 123 move 24 x 5 = 120 px, one cell,
// so a preset offset of 240 (index 2) comes to rest at index 3.
constexpr SpeedSpan kRevivalSpeeds[] = {
  {1, 20, 2}, {21, 50, 5}, {51, 99, 120}, {100, 123, 5}, {124, kRevivalSteps, 0},
};
// clang-format on

constexpr int kPresetStep = 100;

}  // namespace

const RevivalPreset& RevivalPresetFor(int reach_line, MachineIo& io) {
  const int line = reach_line == 1 || reach_line == 2 ? reach_line : 3;
  const int draw = line == 1 ? io.RandomUpTo(4) : -1;
  for (const RevivalPreset& p : kRevivalPresets) {
    if (p.reach_line == line && p.draw == draw) return p;
  }
  return kRevivalPresets[0];
}

void StepRevival(Machine& m, MachineIo& io) {
  ReachState& r = m.reach;
  // The -1 must be caught before the increment, which would make it 0 and start the revival again.
  if (r.RevivalActive != 1 || r.RevivalStep == -1) return;
  const int n = ++r.RevivalStep;
  if (n == 1) io.StartSound("efc_01", kSoundOnce);
  if (n == kPresetStep) {
    const RevivalPreset& preset = RevivalPresetFor(m.state.ReachLine, io);
    for (int reel = 0; reel < 3; ++reel) m.reels.ReelOffset[reel] = preset.offset[reel];
  }
  for (const SpeedSpan& span : kRevivalSpeeds) {
    if (span.first <= n && n <= span.last) r.RevivalSpeed = span.speed;
  }
  if (n == kRevivalSteps) {
    r.RevivalStep = -1;
    ReachWin(m);
  }
}

}  // namespace kirinuma::machine
