#include "platform/present_pacing.h"

#include <gtest/gtest.h>

namespace kirinuma::platform {
namespace {

TEST(PresentPacing, SleepThresholdIsTwoThirdsOfThePeriodLessFour) {
  struct Case {
    std::int64_t period_us;
    std::int64_t threshold_us;
  };
  for (const Case c : {Case{16'667, 9'778},   // 60 Hz: (33.3 - 4) / 3
                       Case{20'000, 12'000},  // 50 Hz
                       Case{13'333, 7'555},   // 75 Hz
                       Case{6'944, 3'296},    // 144 Hz
                       Case{2'000, 0},        // (4 - 4) / 3
                       Case{1'000, 0}}) {     // never below 0
    SCOPED_TRACE(c.period_us);
    EXPECT_EQ(PresentSleepThresholdUs(c.period_us), c.threshold_us);
  }
}

TEST(PresentPacing, RefreshPeriodFromTheDisplayRate) {
  EXPECT_EQ(RefreshPeriodUs(60), 16'667);
  EXPECT_EQ(RefreshPeriodUs(75), 13'333);
  EXPECT_EQ(RefreshPeriodUs(144), 6'944);
  EXPECT_EQ(RefreshPeriodUs(0), kDefaultRefreshPeriodUs);  // unknown rate
  EXPECT_EQ(RefreshPeriodUs(-1), kDefaultRefreshPeriodUs);
}

// Presents that should have waited for the retrace: a renderer that really
// waits gives a period between them, or less once after a late frame; one
// that only claims to wait gives them as fast as the loop runs.
TEST(PresentPacing, ARetraceOnlyClaimedIsFoundOut) {
  constexpr std::int64_t kPeriod = 16'667;
  PresentPacer pacer;
  pacer.SetRefreshPeriod(kPeriod);
  std::int64_t now = 0;
  auto present_after = [&](std::int64_t us) {
    now += us;
    const bool held = pacer.RetraceHeld(now);
    pacer.Presented(now);
    return held;
  };
  EXPECT_TRUE(pacer.RetraceHeld(0)) << "nothing to go by before the first present";
  pacer.Presented(0);
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(present_after(kPeriod));
    // A late frame, then the next retrace comes soon: once in a while.
    ASSERT_TRUE(present_after(kPeriod + 5'000));
    ASSERT_TRUE(present_after(kPeriod - 5'000));
  }
  ASSERT_TRUE(present_after(kPeriod));
  for (int i = 1; i < PresentPacer::kPresentsWithoutRetrace; ++i)
    ASSERT_TRUE(present_after(9'800)) << i;
  EXPECT_FALSE(present_after(9'800));
  // Presents a mode change apart prove nothing either way.
  pacer.Reset();
  PresentPacer fresh;
  fresh.SetRefreshPeriod(kPeriod);
  EXPECT_TRUE(fresh.RetraceHeld(123));
}

// A clock that only the sleeps move, by the given amount each.
struct FakeTime {
  std::int64_t now = 0;
  std::int64_t per_sleep_us = 1000;
  int sleeps = 0;
};

TEST(PresentPacing, SleepsInMillisecondStepsUntilTheThreshold) {
  PresentPacer pacer;
  pacer.SetRefreshPeriod(16'667);
  FakeTime t;
  auto now = [&] { return t.now; };
  auto sleep = [&](int ms) {
    EXPECT_EQ(ms, 1);
    ++t.sleeps;
    t.now += t.per_sleep_us;
  };

  // The first present has nothing to wait for.
  EXPECT_EQ(pacer.SleepUntilDue(now, sleep), 0);
  pacer.Presented(t.now);

  // 2 ms of drawing: 9.778 ms is reached after 8 sleeps (at 10 ms).
  t.now += 2'000;
  EXPECT_EQ(pacer.SleepUntilDue(now, sleep), 8);
  EXPECT_EQ(t.now, 10'000);
  pacer.Presented(t.now);

  // A frame that took longer than the threshold sleeps not at all.
  t.now += 12'000;
  EXPECT_EQ(pacer.SleepUntilDue(now, sleep), 0);

  // Sleeps that overshoot (1.5 ms each) stop at the first reading past it.
  pacer.Presented(t.now);
  t.per_sleep_us = 1'500;
  EXPECT_EQ(pacer.SleepUntilDue(now, sleep), 7);  // 10.5 ms >= 9.778 ms
}

TEST(PresentPacing, RetraceStandInWaitsOutTheRestOfThePeriod) {
  PresentPacer pacer;
  pacer.SetRefreshPeriod(20'000);
  EXPECT_EQ(pacer.RetraceStandInUs(5'000), 0);  // nothing presented yet
  pacer.Presented(100'000);
  EXPECT_EQ(pacer.RetraceStandInUs(112'000), 8'000);
  EXPECT_EQ(pacer.RetraceStandInUs(120'000), 0);
  EXPECT_EQ(pacer.RetraceStandInUs(150'000), 0);  // late frames do not wait
  pacer.Reset();
  EXPECT_EQ(pacer.RetraceStandInUs(112'000), 0);
  EXPECT_FALSE(pacer.KeepSleeping(101'000));
}

TEST(PresentPacing, NonPositivePeriodFallsBackToSixtyHertz) {
  PresentPacer pacer;
  pacer.SetRefreshPeriod(0);
  EXPECT_EQ(pacer.refresh_period_us(), kDefaultRefreshPeriodUs);
}

}  // namespace
}  // namespace kirinuma::platform
