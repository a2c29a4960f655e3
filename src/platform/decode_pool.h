#pragma once
// A few threads for decoding files ahead of the loads that will ask for them.
// Jobs start in the order they were given; threads start when there is work
// and end when there is none, so nothing of the pool runs while the game plays.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kirinuma::platform {

class DecodePool {
 public:
  // The processor's threads less the one the game runs on, 1 to 4.
  static int DefaultThreads();

  explicit DecodePool(int threads = DefaultThreads()) { SetThreads(threads); }
  DecodePool(const DecodePool&) = delete;
  DecodePool& operator=(const DecodePool&) = delete;
  ~DecodePool() { Drain(); }

  void SetThreads(int threads);  // at least 1
  int threads() const { return max_threads_; }
  void Submit(std::function<void()> job);
  // Drops the jobs that have not started and waits for those that have.
  void Drain();

 private:
  void Work();
  void JoinIdle();  // with the lock held: threads whose work is done

  int max_threads_;
  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  int working_ = 0;  // threads still taking jobs
};

}  // namespace kirinuma::platform
