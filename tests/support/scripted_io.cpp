/*
 * Answers the rules' calls for chance, time and sound from state held in memory. The clock is a
 * base in seconds plus the milliseconds slept, and the playing sounds are a set of keys that
 * starting adds to and halting takes from. A bad draw or key prints a message and aborts the
 * process, so no test runs on past it.
 */
#include "support/scripted_io.h"

#include <cstdio>
#include <cstdlib>

#include "presentation/asset_table.h"

namespace kirinuma::testing {

namespace {

// A key the asset table keeps no slot for is a slip in the rules' code, which
// the real io would stop at too.
void CheckSoundKey(std::string_view key) {
  if (presentation::SoundSlot(key) >= 0) return;
  std::fprintf(stderr, "ScriptedIo: no sound slot for the key \"%.*s\"\n",
               static_cast<int>(key.size()), key.data());
  std::abort();
}

}  // namespace

int ScriptedIo::RandomUpTo(int n) {
  // Noted before the script is looked at, so the call number in a failure message counts the
  // failing call itself.
  requested_.push_back(n);
  if (draws_.empty()) {
    if (seeded_) {
      std::uniform_int_distribution<int> d(0, n);
      return d(rng_);
    }
    std::fprintf(stderr, "ScriptedIo: RandomUpTo(%d) called with the script empty (call %zu)\n", n,
                 requested_.size());
    std::abort();
  }
  int v = draws_.front();
  draws_.pop_front();
  if (v < 0 || v > n) {
    std::fprintf(stderr, "ScriptedIo: scripted value %d is outside 0..%d (call %zu)\n", v, n,
                 requested_.size());
    std::abort();
  }
  return v;
}

void ScriptedIo::SetLocalTime(int hour, int minute, int second) {
  // The clock stands at the start of the given second.
  now_ms_ -= now_ms_ % 1000;
  // The seconds already slept are taken off because GetLocalDateTime adds them back: noon set
  // after 5000 ms keeps 43200 - 5 = 43195.
  base_seconds_ = hour * 3600LL + minute * 60LL + second - now_ms_ / 1000;
}

machine::LocalTime ScriptedIo::GetLocalDateTime() {
  ++time_reads_;
  long long s = base_seconds_ + now_ms_ / 1000;
  // Passing midnight moves the day on: 86401 seconds reads as day 2, 00:00:01.
  long long day = 1 + s / 86400;
  s %= 86400;
  if (s < 0) s += 86400;
  machine::LocalTime t;
  t.year = 2026;
  t.month = 12;
  t.day = static_cast<int>(day);
  t.hour = static_cast<int>(s / 3600);
  t.minute = static_cast<int>(s / 60 % 60);
  t.second = static_cast<int>(s % 60);
  return t;
}

void ScriptedIo::SleepMilliseconds(int ms) {
  now_ms_ += ms;
  slept_ms_ += ms;
}

void ScriptedIo::StartSound(std::string_view key, int mode) {
  CheckSoundKey(key);
  if (record_events) events.push_back({"start", std::string(key), mode});
  // A missing sound still leaves its start event; it just never counts as playing.
  if (!missing_.count(key)) playing_.insert(std::string(key));
}

void ScriptedIo::HaltSound(std::string_view key) {
  CheckSoundKey(key);
  if (record_events) events.push_back({"halt", std::string(key), 0});
  auto it = playing_.find(key);
  if (it != playing_.end()) playing_.erase(it);
}

bool ScriptedIo::SoundPlaying(std::string_view key) {
  CheckSoundKey(key);
  return playing_.count(key) > 0;
}

}  // namespace kirinuma::testing
