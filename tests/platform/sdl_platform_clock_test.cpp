// What SdlPlatform answers without a window: its clocks, its chance and the
// settings recorded before the start.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/sdl_platform.h"

namespace kirinuma::platform {
namespace {

TEST(SdlPlatformClocks, MicrosecondClockMovesOnWithTheWallClock) {
  SdlPlatform p;
  const std::int64_t first = p.GetMicrosecondClock(0);
  std::int64_t last = first;
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t now = p.GetMicrosecondClock(0);
    ASSERT_GE(now, last);  // never backwards
    last = now;
  }
  p.Sleep(20);
  const std::int64_t after = p.GetMicrosecondClock(0);
  EXPECT_GE(after - first, 20'000);
  EXPECT_LT(after - first, 5'000'000);  // microseconds, not nanoseconds
}

TEST(SdlPlatformClocks, LocalDateTimeIsTheLocalTimeOfNow) {
  SdlPlatform p;
  DateTime t;
  // Read until both readings fall in the same second.
  std::tm expected{};
  for (;;) {
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(p.GetLocalDateTime(&t), 0);
    if (std::time(nullptr) == before) {
      localtime_r(&before, &expected);
      break;
    }
  }
  EXPECT_EQ(t.year, expected.tm_year + 1900);
  EXPECT_EQ(t.month, expected.tm_mon + 1);
  EXPECT_EQ(t.day, expected.tm_mday);
  EXPECT_EQ(t.hour, expected.tm_hour);
  EXPECT_EQ(t.minute, expected.tm_min);
  EXPECT_EQ(t.second, expected.tm_sec);
  EXPECT_EQ(p.GetLocalDateTime(nullptr), -1);
}

TEST(SdlPlatformClocks, RandomUpToStaysInRange) {
  SdlPlatform p;
  for (int n : {0, 1, 10, 1000, 10000}) {
    for (int i = 0; i < 2000; ++i) {
      const int v = p.RandomUpTo(n);
      ASSERT_GE(v, 0);
      ASSERT_LE(v, n);
    }
  }
}

TEST(SdlPlatformBeforeStart, SettingsAreTakenAndNothingIsShown) {
  SdlPlatform p;
  EXPECT_EQ(p.AllowMultipleInstances(1), 0);
  EXPECT_EQ(p.SetWindowTitle("x"), 0);
  EXPECT_EQ(p.EnableLogFile(0), 0);
  EXPECT_EQ(p.SetWindowIconResource(101), 0);
  EXPECT_EQ(p.ChangeWindowMode(1), 0);
  EXPECT_EQ(p.ConfigureScreenMode(640, 480, 16, -1), 0);
  EXPECT_EQ(p.ConfigureScreenMode(800, 600, 16, -1), -1);  // our screen is 640 x 480
  EXPECT_EQ(p.ConfigureScreenMode(640, 480, 32, -1), -1);  // and 16-bit
  EXPECT_EQ(p.EnableAcceleratedScreen(1), 0);
  EXPECT_EQ(p.SetRunWhenInactive(1), 0);

  // Before the start there is no window to report on or to present to.
  EXPECT_EQ(p.PumpWindowMessages(), 0);
  EXPECT_EQ(p.GetMainWindow(), 0);
  EXPECT_EQ(p.IsWindowActive(), 0);
  EXPECT_EQ(p.QueryKeyHeld(key::kSpace), 0);
  EXPECT_EQ(p.QueryAnyInput(), 0);
  EXPECT_EQ(p.PresentFrame(), -1);
  EXPECT_EQ(p.Enable3DDrawing(1), -1);
  EXPECT_STREQ(p.LastStartError(), "");
  EXPECT_EQ(p.ShutDownLibrary(), 0);  // nothing to shut down
}

TEST(SdlPlatformBeforeStart, VideoMemoryIsAFixedBudgetWellAboveTheCheck) {
  SdlPlatform p;
  int total = 0, free = -1;
  EXPECT_EQ(p.QueryVideoMemory(&total, &free), 0);
  EXPECT_GE(total, 8'000'000);
  EXPECT_GE(free, 0);
  EXPECT_LE(free, total);
  EXPECT_EQ(p.QueryVideoMemory(nullptr, nullptr), 0);
}

// The game prints the free amount every frame: a text rendered afresh must
// not change it, or the line would change, and render afresh, every frame.
TEST(SdlPlatformBeforeStart, NewTextsLeaveTheFreeVideoMemoryAlone) {
  SdlPlatform p;
  ASSERT_EQ(p.ChangeDefaultFontHeight(10), 0);
  int total = 0, before = 0, after = 0;
  p.QueryVideoMemory(&total, &before);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(p.PrintTextAt(500, 450, 0xFFFF, "nowmem: %d", i), 0);
  p.QueryVideoMemory(&total, &after);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace kirinuma::platform
