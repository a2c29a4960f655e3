/*
 * Turns held keys, or autoplay in their place, into changes of the machine and the loop state.
 * Function keys latch while held and act on release; the lever and stop keys act while held, so
 * state flags keep one press from counting again. A game passes from AcceptLever through
 * CompleteBet to LightStopButtons, and then to the stop presses. StopLock spaces the stops:
 * PressStopKey and LightStopButtons set it, and StopLockTick clears it.
 */
#include "presentation/keyboard_controls.h"

#include "machine/medals.h"
#include "machine/reel_motion.h"
#include "presentation/display_switch.h"

namespace kirinuma::presentation {

namespace {

namespace key = platform::key;

constexpr int kStopKeys[3] = {key::kLeft, key::kDown, key::kRight};
constexpr int kLeverCredits = 3;
constexpr int kLastLeverFrame = 5;
// Counts 1 to 3 each light a bet lamp; count 4 lights no further one and lets CompleteBet go on.
constexpr int kBetTicksToComplete = 4;

// These values index KeyLatch and are added to key::kF1, so their order must follow the scan
// codes.
enum FunctionKey { kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8 };

bool Held(platform::Platform& platform, int scan_code) {
  return platform.QueryKeyHeld(scan_code) != 0;
}

void RunFunctionKeyAction(Game& game, platform::Platform& platform, int f) {
  Controls& c = game.controls;
  switch (f) {
    case kF1:
      machine::RequestCoinPurchase(game.machine);
      break;
    case kF2:
      c.StatusLineShown = !c.StatusLineShown;
      break;
    case kF3:
      game.loop.QuitRequested = 1;
      break;
    case kF4:
      c.DataPanelShown = !c.DataPanelShown;
      break;
    case kF7:
      // Refused while the reels spin or a BIG runs or ends; the latch is
      // spent all the same.
      if (game.machine.reels.ReelsSpinning == 0 && game.machine.state.BigState == 0)
        BeginDisplaySwitch(game, platform);
      break;
    case kF8:
      c.AutoPlay = !c.AutoPlay;
      break;
    default:  // Ctrl+F5 and Ctrl+F6 do nothing.
      break;
  }
}

// The press that every stop key, Space and autoplay make alike.
void PressStopKey(Game& game, machine::MachineIo& io, int key_index) {
  machine::LeverState& lever = game.machine.lever;
  lever.StopKeyReady[key_index] = 0;
  // Restarting the timer makes the lock run its full length from this press.
  game.loop.StopLockTimer = 0;
  lever.StopLock = 1;
  io.StartSound("stop1", machine::kSoundOnce);
  machine::PressStop(game.machine);
}

// The lamp test refuses a key that is ready before LightStopButtons has lit its button.
bool StopKeyUsable(const machine::LeverState& lever, int key_index) {
  return lever.StopKeyReady[key_index] == 1 && lever.StopButtonLamp[key_index] != 0;
}

}  // namespace

void HandleFunctionKeys(Game& game, platform::Platform& platform) {
  Controls& c = game.controls;
  const bool ctrl = Held(platform, key::kCtrlLeft) || Held(platform, key::kCtrlRight);

  for (int f = kF1; f <= kF8; ++f) {
    if (!Held(platform, key::kF1 + f)) continue;
    if (f == kF1) {
      // F1 ends the search whether or not it may latch.
      if (game.machine.state.Credit <= 2) c.KeyLatch[f] = 1;
      break;
    }
    if (ctrl) {
      c.KeyLatch[f] = 1;
      break;
    }
  }

  if (c.AutoPlay == 1) machine::RequestCoinPurchase(game.machine);

  // One action per call, lowest key first; other released keys stay latched for later calls. Ctrl
  // matters only for latching, so it may be let go first.
  for (int f = kF1; f <= kF8; ++f) {
    if (c.KeyLatch[f] == 0 || Held(platform, key::kF1 + f)) continue;
    c.KeyLatch[f] = 0;
    RunFunctionKeyAction(game, platform, f);
    break;
  }
}

bool AcceptLever(Game& game, platform::Platform& platform, LeverSource source) {
  machine::Machine& m = game.machine;
  switch (source) {
    case LeverSource::kUp:
      if (!Held(platform, key::kUp) || platform.IsWindowActive() != 1) return false;
      break;
    case LeverSource::kSpace:
      if (!Held(platform, key::kSpace) || platform.IsWindowActive() != 1) return false;
      if (m.lever.StopLock != 0) return false;
      break;
    case LeverSource::kAutoPlay:
      if (game.controls.AutoPlay != 1 || m.lever.StopLock != 0) return false;
      break;
  }
  // LeverAccepted bars a second pull between this one and the reels' start, while ReelsSpinning is
  // still 0.
  if (m.reels.ReelsSpinning != 0 || m.lever.LeverAccepted != 0) return false;
  if (m.state.BonusWonStage != 0 || m.state.BigState == 2) return false;
  if (m.state.Credit < kLeverCredits) return false;

  m.state.BetCount = 0;
  m.state.Betting = 1;
  m.lever.LeverAccepted = 1;
  // Games played during the BIG leave RemainingRt as it is.
  if (m.state.BigState == 0) m.state.RemainingRt -= 1;
  return true;
}

void CompleteBet(Game& game) {
  machine::Machine& m = game.machine;
  if (m.state.BetCount != kBetTicksToComplete || m.state.Betting != 1) return;
  m.lever.StartPending = 1;
  // Clearing Betting makes this happen once, even while BetCount stays at 4.
  m.state.Betting = 0;
  m.lever.LeverFrame = 0;
}

void LightStopButtons(Game& game) {
  machine::Machine& m = game.machine;
  if (m.reels.ReelsSpinning != 1 || m.lever.StopButtonArming != 2) return;
  for (int& lamp : m.lever.StopButtonLamp) lamp = 1;
  m.lever.StopButtonArming = 0;
  // The lit buttons take no press until the next StopLockTick: one tick moves StopButtonArming
  // from 1 to 2, this lights them, and a later tick unlocks them.
  m.lever.StopLock = 1;
}

bool AcceptStopPress(Game& game, platform::Platform& platform, machine::MachineIo& io, int key) {
  const machine::LeverState& lever = game.machine.lever;
  if (!Held(platform, kStopKeys[key]) || !StopKeyUsable(lever, key)) return false;
  if (lever.StopLock != 0 || platform.IsWindowActive() != 1) return false;
  PressStopKey(game, io, key);
  return true;
}

void AcceptStopKeys(Game& game, platform::Platform& platform, machine::MachineIo& io) {
  // An accepted press sets StopLock, so the keys after it are refused: at most one stop per call,
  // left first.
  for (int k = 0; k < 3; ++k) AcceptStopPress(game, platform, io, k);
}

void HandleSpaceKey(Game& game, platform::Platform& platform, machine::MachineIo& io) {
  const bool space = Held(platform, key::kSpace) && platform.IsWindowActive() == 1;
  if (!space && game.controls.AutoPlay != 1) return;

  machine::Machine& m = game.machine;
  if (m.reels.ReelsSpinning == 0 && m.lever.LeverAccepted == 0) {
    // An accepted lever ends the call; a refused one falls through to the stop keys.
    if (AcceptLever(game, platform, space ? LeverSource::kSpace : LeverSource::kAutoPlay)) return;
  }
  if (m.lever.StopLock != 0) return;
  for (int k = 0; k < 3; ++k) {
    if (!StopKeyUsable(m.lever, k)) continue;
    PressStopKey(game, io, k);
    return;
  }
}

void LeverAnimationTick(Game& game) {
  machine::LeverState& lever = game.machine.lever;
  if (lever.StartPending != 1) return;
  lever.LeverFrame += 1;
  // Runs 0, 1, 2 up to 5 and holds there, which DrawLever shows as the rest cell.
  if (lever.LeverFrame > kLastLeverFrame) lever.LeverFrame = kLastLeverFrame;
}

void StopLockTick(Game& game) {
  machine::LeverState& lever = game.machine.lever;
  if (lever.StopButtonArming == 1) lever.StopButtonArming = 2;
  lever.StopLock = 0;
}

}  // namespace kirinuma::presentation
