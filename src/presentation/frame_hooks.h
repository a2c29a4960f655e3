#pragma once
// Where the drawing of a frame and the display's step and timer actions plug
// into the main loop. The loop calls each at its place in the pass or step;
// the drawing code defines them.

#include "machine/machine_io.h"
#include "platform/platform.h"
#include "presentation/game.h"

namespace kirinuma::presentation {

// --- Drawing, once per pass, in this order after the steps ---------------
// The display window: by BigState, exactly one of the three.
void DrawNormalDisplay(Game& game, platform::Platform& platform);
void DrawBigDisplay(Game& game, platform::Platform& platform);
void DrawBigEnding(Game& game, platform::Platform& platform);
// Lamps, digits, prompts, bet lamps, lever and stop buttons.
void DrawCabinetParts(Game& game, platform::Platform& platform);
// Data panel, status line, autoplay banner, panel values, help line.
void DrawPanelAndTexts(Game& game, platform::Platform& platform);
// The frame-rate and video-memory lines.
void DrawFrameOverlay(Game& game, platform::Platform& platform);

// --- One step --------------------------------------------------------------
// The display effects with the BIG's round scene.
void StepDisplayEffects(Game& game, machine::MachineIo& io);
// The corner lamps' pair flips.
void FlipLampPhase(Game& game);

// --- Step-timer actions of the display, each at its place in its timer ------
void StepTimer3LuckyFrames(Game& game);  // LuckyAFrame, LuckyFrame
void StepTimer3RevivalFrame(Game& game);
void StepTimer3BonusSlide(Game& game);   // BonusSlide and ReelDrop, while BonusWonStage is 2
void StepTimer3StopButtons(Game& game);  // the stop buttons' press animation
// StripFrame, EndingFrame, SceneFrame, WhirlpoolFrame, FrontLayerScroll, ScenePan.
void StepTimer5Display(Game& game);
void StepTimer10Display(Game& game);  // BackLayerScroll, CutInFrame, LogoFrame
void StepTimer20Display(Game& game);  // LampColourCycle

}  // namespace kirinuma::presentation
