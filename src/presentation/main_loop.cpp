/*
 * Runs the slot machine as a loop of passes, each taking input, moving the game through its
 * stages, running the simulation steps that are due and drawing one frame. RunSlotMachine wraps
 * the loop in set-up and clean-up; RunPass asks RunStepClock to turn elapsed time into
 * SimulationStep calls, which in turn drive the slower step timers. Everything that outlasts a
 * pass lives in the Game: timers, accumulator and flags in its LoopState, the rules' state in its
 * Machine.
 */
#include "presentation/main_loop.h"

#include <cstdint>
#include <limits>

#include "machine/big_sequence.h"
#include "machine/game_start.h"
#include "machine/lotteries.h"
#include "machine/medals.h"
#include "machine/reach.h"
#include "machine/reel_motion.h"
#include "machine/stop_targets.h"
#include "presentation/display_switch.h"
#include "presentation/frame_hooks.h"
#include "presentation/keyboard_controls.h"
#include "presentation/platform_io.h"

namespace kirinuma::presentation {

namespace {

constexpr int kTimer3Period = 3;
constexpr int kTimer5Period = 5;
constexpr int kTimer10Period = 10;
constexpr int kTimer20Period = 20;
constexpr int kStopLockPeriod = 25;

const PictureRef kCabinet("wak");

// The counters stay in LoopState, so periods run on across passes. Timers that come due in the
// same step act in this order, shortest period first.
void RunStepTimers(Game& game, machine::MachineIo& io) {
  machine::Machine& m = game.machine;
  LoopState& loop = game.loop;
  if (StepCycle(loop.StepTimer3, kTimer3Period)) {
    StepTimer3LuckyFrames(game);
    machine::PurchaseTick(m);
    StepTimer3RevivalFrame(game);
    machine::HintCountdownTick(m);
    LeverAnimationTick(game);
    if (m.state.BonusWonStage == 2) StepTimer3BonusSlide(game);
    StepTimer3StopButtons(game);
  }
  if (StepCycle(loop.StepTimer5, kTimer5Period)) {
    StepTimer5Display(game);
    StepTimer5BigDisplay(game);
    // While Betting is 1 the bet moves on once every five steps, 100 ms.
    if (m.state.Betting == 1) machine::BetStep(m, io);
  }
  if (StepCycle(loop.StepTimer10, kTimer10Period)) {
    StepTimer10Display(game);
    // ReachHot 1 leaves the lamps to SimulationStep, which flips them on every step, but only
    // while ReelsAtRest is 2.
    if (m.reach.ReachHot != 1) FlipLampPhase(game);
  }
  if (StepCycle(loop.StepTimer20, kTimer20Period)) StepTimer20Display(game);
  if (StepCycle(loop.StopLockTimer, kStopLockPeriod)) StopLockTick(game);
}

}  // namespace

void DrawCabinetPicture(Game& game, platform::Platform& platform) {
  platform.BlitImage(0, 0, kCabinet.Handle(game.assets), 0);
}

void DrawFrame(Game& game, platform::Platform& platform) {
  switch (game.machine.state.BigState) {
    case 1:
      DrawBigDisplay(game, platform);
      break;
    case 2:
      DrawBigEnding(game, platform);
      break;
    default:
      DrawNormalDisplay(game, platform);
      break;
  }
  DrawCabinetParts(game, platform);
  DrawPanelAndTexts(game, platform);
  DrawFrameOverlay(game, platform);
}

void SetUpGame(Game& game, platform::Platform& platform) {
  platform.SelectTargetScreen(platform::kBackScreen);
  PlatformIo io(platform, game.assets, game.loop.UnknownSoundKeyFatal);
  machine::InitMachineState(game.machine, io);
  machine::PlaceReelsAtStart(game.machine, io);
  LoadAssets(game.assets, platform, game.loop.PictureFailed);
}

void SimulationStep(Game& game, machine::MachineIo& io) {
  machine::Machine& m = game.machine;
  if (m.reels.ReelsSpinning == 1) machine::StepReels(m, io);
  StepDisplayEffects(game, io);
  machine::PayoutStep(m, io);
  if (m.reach.ReachHot == 1 && m.reels.ReelsAtRest == 2) FlipLampPhase(game);
  machine::StepRevival(m, io);
  RunStepTimers(game, io);
  game.loop.StepsRun += 1;
}

// Turns clock time into steps through an accumulator of 200-microsecond units. A reading 16,700
// microseconds after the reference adds 83 units and runs nothing; another such gap makes 166, so
// one step runs and 66 units stay for later passes.
int RunStepClock(Game& game, platform::Platform& platform, machine::MachineIo& io) {
  LoopState& loop = game.loop;
  const std::int64_t reading = platform.GetMicrosecondClock(0);
  if (!loop.StepReferenceSet) {
    // The first reading after start or after a switch only sets the reference.
    loop.StepReference = reading;
    loop.StepReferenceSet = true;
    return 0;
  }
  const std::int64_t elapsed = reading - loop.StepReference;
  // A gap of 200 microseconds or less leaves the reference alone, so short gaps grow until they
  // count.
  if (elapsed > kMicrosecondsPerUnit) {
    // Whole units only; the remainder and the time to the fresh reading are
    // lost, as they always have been. Saturating keeps an absurdly long
    // stall from overflowing the 32-bit accumulator.
    const std::int64_t sum =
        static_cast<std::int64_t>(loop.StepAccumulator) + elapsed / kMicrosecondsPerUnit;
    loop.StepAccumulator = static_cast<std::int32_t>(sum > std::numeric_limits<std::int32_t>::max()
                                                         ? std::numeric_limits<std::int32_t>::max()
                                                         : sum);
    loop.StepReference = platform.GetMicrosecondClock(0);
  }
  int steps = 0;
  // All due steps run before the next drawing: a stall of one second adds 5000 units, so 50 steps
  // run here.
  while (loop.StepAccumulator >= kUnitsPerStep) {
    loop.StepAccumulator -= kUnitsPerStep;
    SimulationStep(game, io);
    ++steps;
  }
  return steps;
}

bool RunPass(Game& game, platform::Platform& platform) {
  LoopState& loop = game.loop;
  machine::Machine& m = game.machine;

  if (loop.PictureFailed) return false;
  if (platform.PumpWindowMessages() != 0) return false;
  loop.Passes += 1;

  // The calls from here to AdvanceBonusWon run in the order of a game, so a stage ended by one can
  // be taken up by a later one in the same pass.
  PlatformIo io(platform, game.assets, game.loop.UnknownSoundKeyFatal);
  HandleFunctionKeys(game, platform);
  AcceptLever(game, platform, LeverSource::kUp);
  CompleteBet(game);
  machine::StartGame(m, io);
  LightStopButtons(game);
  machine::UpdateBigStage(m, io);
  AcceptStopKeys(game, platform, io);
  HandleSpaceKey(game, platform, io);
  machine::EndGameWhenStopped(m, io);
  machine::AdvanceBonusWon(m, io);

  DrawCabinetPicture(game, platform);
  // Steps run after the input and before DrawFrame, so the frame shows their result.
  RunStepClock(game, platform, io);
  DrawFrame(game, platform);

  platform.Sleep(kFrameSleepMs);
  platform.PresentFrame();
  platform.EraseTargetScreen();
  if (loop.ReloadPending == 1) FinishDisplaySwitch(game, platform);
  // A quit request is read only here, so its pass is still drawn and presented.
  return loop.QuitRequested == 0;
}

void CleanUpGame(Game&, platform::Platform& platform) {
  platform.ReleaseAllSounds(0);
  platform.ReleaseAllImages(0);
  platform.HaltMusic();
}

int RunSlotMachine(Game& game, platform::Platform& platform) {
  SetUpGame(game, platform);
  while (RunPass(game, platform)) {
  }
  CleanUpGame(game, platform);
  return game.loop.PictureFailed ? 1 : 0;
}

}  // namespace kirinuma::presentation
