#pragma once
// When a present may go ahead. In a window the present first sleeps in 1 ms
// steps until (2T - 4) / 3 ms have passed since the previous one (T the
// display's refresh period), then waits for the retrace; in full screen it
// only waits for the retrace. Where the renderer cannot wait for the retrace
// the pacer stands in for it, so the frame rate stays near the refresh rate.

#include <cstdint>

namespace kirinuma::platform {

inline constexpr std::int64_t kDefaultRefreshPeriodUs = 16'667;  // 60 Hz

// The refresh period for a display's rate in Hz; 60 Hz when it is unknown.
std::int64_t RefreshPeriodUs(int refresh_hz);

// (2T - 4) / 3 ms, in microseconds; never below 0.
std::int64_t PresentSleepThresholdUs(std::int64_t refresh_period_us);

class PresentPacer {
 public:
  void SetRefreshPeriod(std::int64_t period_us);
  std::int64_t refresh_period_us() const { return period_us_; }

  // True while a windowed present should sleep another millisecond.
  bool KeepSleeping(std::int64_t now_us) const;
  // How long a present without a real retrace waits to stand in for one.
  std::int64_t RetraceStandInUs(std::int64_t now_us) const;
  void Presented(std::int64_t now_us);
  // Forgets the previous present (after a mode change, for one).
  void Reset() { has_last_ = false; }

  // A renderer may say that it waits for the retrace and not do it (SDL's
  // software renderer does, and GL on a display without one). Told of each
  // present that should have waited, just before Presented: false once
  // presents have kept coming well inside the refresh period.
  bool RetraceHeld(std::int64_t now_us);
  // Presents in a row this far inside the period that prove there is no wait.
  static constexpr int kPresentsWithoutRetrace = 8;

  // The windowed wait: sleep(1) until the threshold has passed.
  template <typename Now, typename SleepMs>
  int SleepUntilDue(Now&& now_us, SleepMs&& sleep_ms) const {
    int steps = 0;
    while (KeepSleeping(now_us())) {
      sleep_ms(1);
      ++steps;
    }
    return steps;
  }

 private:
  std::int64_t period_us_ = kDefaultRefreshPeriodUs;
  std::int64_t last_us_ = 0;
  bool has_last_ = false;
  int quick_presents_ = 0;  // in a row
};

}  // namespace kirinuma::platform
