#pragma once
// A MachineIo for tests of the rules: RandomUpTo answers from a script of
// values (and fails the test loudly when the script runs dry), the local time
// advances only when the rules sleep, and every sound call is recorded. A
// sound key with no slot in the asset table ends the test at once.

#include <deque>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "machine/machine_io.h"

namespace kirinuma::testing {

struct SoundEvent {
  std::string op;  // "start", "halt"
  std::string key;
  int mode = 0;  // for "start": kSoundOnce or kSoundLoop
  bool operator==(const SoundEvent&) const = default;
};

class ScriptedIo : public machine::MachineIo {
 public:
  ScriptedIo() = default;
  explicit ScriptedIo(std::initializer_list<int> draws) : draws_(draws) {}

  // Values RandomUpTo returns, in order. Each must lie in 0..n of its call.
  void Script(std::initializer_list<int> draws) { draws_.insert(draws_.end(), draws); }
  // Draw from a seeded generator once the script is empty.
  void UseSeed(unsigned seed) {
    rng_.seed(seed);
    seeded_ = true;
  }
  size_t DrawsLeft() const { return draws_.size(); }
  const std::vector<int>& Requested() const { return requested_; }  // the n of every call

  int RandomUpTo(int n) override;

  // Local time: starts at the given time; SleepMilliseconds moves it on.
  void SetLocalTime(int hour, int minute, int second);
  machine::LocalTime GetLocalDateTime() override;
  void SleepMilliseconds(int ms) override;
  long long SleptMilliseconds() const { return slept_ms_; }
  int LocalTimeReads() const { return time_reads_; }

  void StartSound(std::string_view key, int mode) override;
  void HaltSound(std::string_view key) override;
  bool SoundPlaying(std::string_view key) override;

  // A sound that will never play, as if its file had failed to load.
  void MarkMissing(std::string_view key) { missing_.insert(std::string(key)); }
  // A playing sound comes to its end (a once-sound finishing).
  void FinishSound(std::string_view key) { playing_.erase(std::string(key)); }

  std::vector<SoundEvent> events;
  bool record_events = true;

 private:
  std::deque<int> draws_;
  std::vector<int> requested_;
  std::mt19937 rng_;
  bool seeded_ = false;
  long long base_seconds_ = 10 * 3600;  // seconds since midnight at ms 0
  long long now_ms_ = 0;
  long long slept_ms_ = 0;
  int time_reads_ = 0;
  std::set<std::string, std::less<>> playing_;
  std::set<std::string, std::less<>> missing_;
};

}  // namespace kirinuma::testing
