#pragma once
// The game: set-up, the main loop one pass per displayed frame, and the
// exit clean-up. Between the keys and the drawing each pass runs the fixed
// 20 ms simulation steps that wall-clock time has made due, so the game runs
// at 50 steps a second whatever the frame rate.
//
// Driving the loop yourself (tests, headless soak runs):
//
//   Game game;                      // Windowed 1, everything at its start value
//   SetUpGame(game, platform);      // machine state, reels, assets
//   while (RunPass(game, platform)) {}
//   CleanUpGame(game, platform);
//
// RunPass is one whole pass and nothing more: it keeps no state outside the
// Game, allocates nothing, and on a TestPlatform with recording off costs
// little beyond the rules' own work when the drawing hooks draw nothing. The
// step clock reads Platform::GetMicrosecondClock, so a scripted clock (which
// Sleep and PresentFrame move on) sets how many steps each pass runs.

#include <cstdint>

#include "machine/machine_io.h"
#include "platform/platform.h"
#include "presentation/game.h"

namespace kirinuma::presentation {

inline constexpr int kMicrosecondsPerUnit = 200;
inline constexpr int kUnitsPerStep = 100;  // 20 ms
inline constexpr int kFrameSleepMs = 5;

// Back screen as the target, the machine state, the reels at their start
// stops, and every picture and sound loaded.
void SetUpGame(Game& game, platform::Platform& platform);

// One pass of the loop. Returns false when the loop ends: at its head (a
// picture failed to load, the window was closed; nothing else is done then)
// or at its end (Ctrl+F3).
bool RunPass(Game& game, platform::Platform& platform);

// Every sound and picture released and the music stopped.
void CleanUpGame(Game& game, platform::Platform& platform);

// Set-up, the loop and the clean-up. Returns 1 when a picture failed to load
// (the run did not show the game as it should), otherwise 0.
int RunSlotMachine(Game& game, platform::Platform& platform);

// The step clock of one pass and every step it makes due; returns how many
// steps ran.
int RunStepClock(Game& game, platform::Platform& platform, machine::MachineIo& io);

// One 20 ms step: reels, display effects, payout, hot-reach lamps, revival,
// then the five step timers.
void SimulationStep(Game& game, machine::MachineIo& io);

// A pass's drawing, in two parts with the pass's steps between them: first
// the cabinet picture over the whole screen, then the rest of the frame (the
// display window by BigState, the cabinet parts, the panel and texts, the
// overlay).
void DrawCabinetPicture(Game& game, platform::Platform& platform);
void DrawFrame(Game& game, platform::Platform& platform);

}  // namespace kirinuma::presentation
