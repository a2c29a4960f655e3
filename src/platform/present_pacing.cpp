/*
 * Times presents against the previous one, which Presented records, so the waits and the retrace
 * check must be asked before it.
 */
#include "platform/present_pacing.h"

#include <algorithm>

namespace kirinuma::platform {

std::int64_t RefreshPeriodUs(int refresh_hz) {
  if (refresh_hz <= 0) return kDefaultRefreshPeriodUs;
  // Half the rate is added to round to the nearest microsecond: 60 Hz gives 16667, not 16666.
  return (1'000'000 + refresh_hz / 2) / refresh_hz;
}

std::int64_t PresentSleepThresholdUs(std::int64_t refresh_period_us) {
  // A period of 16667 us gives 9778 us.
  return std::max<std::int64_t>(0, (2 * refresh_period_us - 4'000) / 3);
}

void PresentPacer::SetRefreshPeriod(std::int64_t period_us) {
  period_us_ = period_us > 0 ? period_us : kDefaultRefreshPeriodUs;
}

bool PresentPacer::KeepSleeping(std::int64_t now_us) const {
  return has_last_ && now_us - last_us_ < PresentSleepThresholdUs(period_us_);
}

std::int64_t PresentPacer::RetraceStandInUs(std::int64_t now_us) const {
  if (!has_last_) return 0;
  return std::max<std::int64_t>(0, last_us_ + period_us_ - now_us);
}

bool PresentPacer::RetraceHeld(std::int64_t now_us) {
  // A real retrace can follow a late frame quickly once, never again and again.
  if (has_last_ && (now_us - last_us_) * 4 < period_us_ * 3) {
    ++quick_presents_;
  } else {
    quick_presents_ = 0;
  }
  // With a 16667 us period, gaps up to 12500 us count as quick, and the eighth in a row returns
  // false.
  return quick_presents_ < kPresentsWithoutRetrace;
}

void PresentPacer::Presented(std::int64_t now_us) {
  last_us_ = now_us;
  has_last_ = true;
}

}  // namespace kirinuma::platform
