#include <gtest/gtest.h>

#include "loop_fixture.h"
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {
namespace {

namespace key = platform::key;

TEST(StopButtonLamps, APressedButtonRunsItsCellsAndGoesDark) {
  Game game;
  machine::LeverState& lever = game.machine.lever;
  for (int& lamp : lever.StopButtonLamp) lamp = 1;
  for (int& ready : lever.StopKeyReady) ready = 1;
  lever.StopKeyReady[1] = 0;  // Down has been pressed
  int seen[5] = {};
  for (int tick = 0; tick < 5; ++tick) {
    StepTimer3StopButtons(game);
    seen[tick] = lever.StopButtonLamp[1];
    EXPECT_EQ(lever.StopButtonLamp[0], 1) << "a ready button stays lit";
    EXPECT_EQ(lever.StopButtonLamp[2], 1);
  }
  EXPECT_EQ(seen[0], 2);
  EXPECT_EQ(seen[1], 3);
  EXPECT_EQ(seen[2], 0);
  EXPECT_EQ(seen[3], 0) << "a dark button stays dark";
  EXPECT_EQ(seen[4], 0);
}

class StopButtonGameTest : public LoopFixture {};

// The next game's stop keys take no press while its reels spin up: the
// buttons of the last game went dark and light again only when armed.
TEST_F(StopButtonGameTest, KeysHeldFromTheLastGameWaitForTheButtonsToLight) {
  StartGame();
  platform.record = false;
  game.machine.state.Credit = 30;
  for (int k : {key::kUp, key::kLeft, key::kDown, key::kRight}) Hold(k);
  machine::Machine& m = game.machine;
  for (int games = 0; games < 4; ++games) {
    const int total = m.state.TotalGames;
    while (m.state.TotalGames == total) ASSERT_TRUE(Pass());
    // The start of this game has just run in the last pass.
    EXPECT_EQ(m.reels.StopPresses, 0);
    for (int lamp : m.lever.StopButtonLamp) EXPECT_EQ(lamp, 0);
    while (m.reels.SpinUp == 1) {
      ASSERT_TRUE(Pass());
      if (m.reels.SpinUp == 1) {
        ASSERT_EQ(m.reels.StopPresses, 0) << "pressed during spin-up";
      }
    }
    while (m.lever.LeverAccepted == 1) ASSERT_TRUE(Pass());
    EXPECT_EQ(m.reels.StopPresses, 3);
  }
}

}  // namespace
}  // namespace kirinuma::presentation
