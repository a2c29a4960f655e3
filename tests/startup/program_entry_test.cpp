// The program entry: settings, start, environment checks, exit codes.
#include "startup/program_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_platform.h"

namespace kirinuma::startup {
namespace {

using testing::TestPlatform;

constexpr char kPressAnyKey[] = "何かKeyを押すと終了します";

class ProgramEntryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform.SeedRandom(99); }
  // Stderr is captured only around RunProgram, so err holds the messages of this one run and the
  // next Run replaces them.
  int Run() {
    ::testing::internal::CaptureStderr();
    const int code = RunProgram(platform);
    err = ::testing::internal::GetCapturedStderr();
    return code;
  }
  // The result includes `last` itself, at its first appearance. If that call was never made, the
  // whole log comes back, so a comparison still fails visibly.
  std::vector<std::string> OpsBefore(const std::string& last) const {
    std::vector<std::string> out;
    for (const auto& c : platform.calls) {
      out.push_back(c.op);
      if (c.op == last) break;
    }
    return out;
  }
  TestPlatform platform;
  std::string err;
};

TEST_F(ProgramEntryTest, SettingsBeforeTheStartThenTheWindowAndTheChecks) {
  platform.CloseWindow();  // end the game at its first loop head
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(OpsBefore("Enable3DDrawing"),
            (std::vector<std::string>{"AllowMultipleInstances", "SetWindowTitle", "EnableLogFile",
                                      "SetWindowIconResource", "ChangeWindowMode",
                                      "ConfigureScreenMode", "EnableAcceleratedScreen",
                                      "SetRunWhenInactive", "StartLibrary", "RemoveSystemMenu",
                                      "ShowMouseCursor", "SetKeyColor", "Enable3DDrawing"}));
  // These indices rest on the order compared above: 5 is ConfigureScreenMode, 8 StartLibrary, 12
  // Enable3DDrawing. A setting added or moved shifts every index after it.
  const auto& c = platform.calls;
  EXPECT_EQ(c[0].args, (std::vector<long long>{1}));
  EXPECT_EQ(c[1].text, "ポムリケ オフライン 霧沼譚 Ver1.02");
  EXPECT_EQ(c[2].args, (std::vector<long long>{0}));
  EXPECT_EQ(c[3].args, (std::vector<long long>{101}));
  EXPECT_EQ(c[4].args, (std::vector<long long>{1}));
  EXPECT_EQ(c[5].args, (std::vector<long long>{640, 480, 16, -1}));
  EXPECT_EQ(c[6].args, (std::vector<long long>{1}));
  EXPECT_EQ(c[7].args, (std::vector<long long>{1}));
  EXPECT_EQ(c[10].args, (std::vector<long long>{1}));
  EXPECT_EQ(c[11].args, (std::vector<long long>{0, 0, 0}));
  EXPECT_EQ(c[12].args, (std::vector<long long>{1}));
  // The game ran (set-up, load) and the library was shut down last.
  EXPECT_EQ(platform.CountCalls("LoadImageFile"), 91);
  EXPECT_EQ(platform.calls.back().op, "ShutDownLibrary");
  EXPECT_TRUE(err.empty());
}

// The files start decoding while the library starts: the platform hears of
// them between the settings and the start, and once more as they are loaded.
TEST_F(ProgramEntryTest, TheGamesFilesAreToldBeforeTheLibraryStarts) {
  platform.CloseWindow();
  EXPECT_EQ(Run(), 0);
  // An ASSERT, since the lines below index both entries.
  ASSERT_EQ(platform.preparations.size(), 2u);
  // after_calls is used as an index into the call log, so it names the call that follows the
  // preparation. With the eight settings logged at 0 to 7, that is 8, StartLibrary.
  EXPECT_EQ(platform.calls[platform.preparations[0].after_calls].op, "StartLibrary");
  EXPECT_EQ(platform.preparations[0].pictures.size(), 91u);
  EXPECT_EQ(platform.preparations[0].sounds.size(), 28u);
  EXPECT_EQ(platform.preparations[1].pictures, platform.preparations[0].pictures);
}

TEST_F(ProgramEntryTest, ALibraryThatCannotStartSaysWhyAndExitsMinusOne) {
  platform.SetStartFails(true);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(err, "kirinuma: cannot start: no display (test)\n");
  // A library that never started must not be shut down, so the failed start stays the last call in
  // the log.
  EXPECT_FALSE(platform.shut_down);
  EXPECT_EQ(platform.calls.back().op, "StartLibrary");
}

TEST_F(ProgramEntryTest, TheFirstFailingCheckShowsItsMessageUntilAnyInput) {
  struct Case {
    bool fail_3d;
    int depth;
    int video_memory;
    const char* message;  // nullptr: the game runs
  };
  // The order of the checks shows in the rows that fail several at once: 3D comes before colour
  // depth, and depth before video memory. The second row fails all three and gets the 3D message;
  // the fourth fails depth and memory and gets the depth message. The memory limit itself passes:
  // 7'999'999 is refused, 8'000'000 plays.
  const Case cases[] = {
      {true, 16, 64'000'000, "グラフィックボードが3D対応してません。"},
      {true, 32, 1'000, "グラフィックボードが3D対応してません。"},
      {false, 32, 64'000'000, "Windowsの画面の色を16ビットにして下さい。"},
      {false, 24, 7'999'999, "Windowsの画面の色を16ビットにして下さい。"},
      {false, 16, 7'999'999, "グラフィックボードのビデオメモリが8M以下の為入場できません。"},
      {false, 16, 8'000'000, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh platform empties the call log and resets the present count and the shutdown flag,
    // which the expectations below read as totals of one case. It also drops the seed from SetUp,
    // hence the second seeding.
    platform = TestPlatform{};
    platform.SeedRandom(99);
    // Needed by the last case, whose game would otherwise keep running. The failing cases still
    // wait for their key with the window closed.
    platform.CloseWindow();
    platform.Set3DFails(c.fail_3d);
    platform.SetScreenDepth(c.depth);
    platform.SetVideoMemory(c.video_memory, c.video_memory / 2);
    platform.any_input_after_calls = 3;  // nothing held at first; a key on the 4th ask
    // A failed check is no error to the caller: the exit code is 0, as after a played game.
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(platform.shut_down);
    const auto texts = platform.Texts();
    if (c.message == nullptr) {
      EXPECT_TRUE(texts.empty());
      EXPECT_EQ(platform.CountCalls("LoadImageFile"), 91);
      continue;
    }
    // The checks come before the load, so a refused machine loads no picture.
    EXPECT_EQ(platform.CountCalls("LoadImageFile"), 0) << c.message;
    // The first ask finds nothing held; the wait draws and presents until
    // the fourth ask finds a key.
    ASSERT_EQ(texts.size(), 6u) << c.message;
    // Asks one to three find nothing and each leads to one frame, and two lines a frame make the
    // six texts above.
    EXPECT_EQ(platform.presents, 3);
    for (size_t i = 0; i < texts.size(); i += 2) {
      EXPECT_EQ(texts[i], c.message);
      EXPECT_EQ(texts[i + 1], kPressAnyKey);
    }
    for (const auto& call : platform.calls) {
      if (call.op != "DrawText") continue;
      EXPECT_EQ(call.args[0], 30);
      EXPECT_TRUE(call.args[1] == 200 || call.args[1] == 220);
      EXPECT_EQ(call.args[2], platform.MakeScreenColor(255, 255, 255));
      EXPECT_EQ(call.args[3], 0) << "the visible screen";
    }
    EXPECT_EQ(platform.calls.back().op, "ShutDownLibrary");
  }
}

TEST_F(ProgramEntryTest, AKeyStillHeldEndsAFailedCheckAtOnceShowingNothing) {
  // A depth of 32 fails the check, so the game never starts and the window need not be closed.
  platform.SetScreenDepth(32);
  platform.SetAnyInput(true);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(platform.Texts().empty());
  EXPECT_EQ(platform.presents, 0);
  EXPECT_TRUE(platform.shut_down);
}

// Both failures are reported in one run, because the load does not stop at the first. The main
// loop is never entered, so no CloseWindow is needed, and what did load is released before the
// library shuts down.
TEST_F(ProgramEntryTest, AMissingPictureEndsTheRunWithExitCodeOneAndItsMessage) {
  platform.FailPath("./img/dai/nuvo/bg.BMP");
  platform.FailPath("./img/any/datamini.bmp");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(err,
            "kirinuma: cannot load picture ./img/dai/nuvo/bg.BMP: no such file\n"
            "kirinuma: cannot load picture ./img/any/datamini.bmp: no such file\n");
  EXPECT_EQ(platform.CountCalls("LoadImageFile"), 91);  // the load went on to the end
  EXPECT_EQ(platform.CountCalls("PumpWindowMessages"), 0);
  EXPECT_EQ(platform.loaded_images(), 0);
  EXPECT_EQ(platform.loaded_sounds(), 0);
  EXPECT_TRUE(platform.shut_down);
}

TEST_F(ProgramEntryTest, AMissingSoundIsNoFailure) {
  platform.FailPath("./sound/dai/nuvo/rstop2.WAV");
  // Unlike a missing picture, a missing sound lets the game start, so the loop needs a closed
  // window to end.
  platform.CloseWindow();
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(err.empty());
}

TEST_F(ProgramEntryTest, CheckMessages) {
  // No failure gives an empty string, not nullptr; EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(CheckMessage(EnvironmentCheck::kNone), "");
  EXPECT_STREQ(CheckMessage(EnvironmentCheck::kVideoMemory),
               "グラフィックボードのビデオメモリが8M以下の為入場できません。");
}

}  // namespace
}  // namespace kirinuma::startup
