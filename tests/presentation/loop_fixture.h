#pragma once
// A Game on the scripted test platform, set up as the program sets it up,
// with helpers to press and release keys and to run passes and steps.

#include <gtest/gtest.h>

#include <string>

#include "presentation/game.h"
#include "presentation/main_loop.h"
#include "support/test_platform.h"

namespace kirinuma::presentation {

class LoopFixture : public ::testing::Test {
 protected:
  void SetUp() override { platform.SeedRandom(1234); }

  // Start-up as RunProgram does it, on a started platform.
  void StartGame() {
    platform.StartLibrary();
    SetUpGame(game, platform);
  }

  bool Pass() { return RunPass(game, platform); }
  void Hold(int scan_code) { platform.SetKey(scan_code, true); }
  void Release(int scan_code) { platform.SetKey(scan_code, false); }

  int Count(const std::string& op, int from = 0) const {
    int n = 0;
    for (size_t i = from; i < platform.calls.size(); ++i) n += platform.calls[i].op == op;
    return n;
  }

  testing::TestPlatform platform;
  Game game;
};

}  // namespace kirinuma::presentation
