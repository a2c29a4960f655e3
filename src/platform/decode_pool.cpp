#include "platform/decode_pool.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

// What a job freed is given back to the system after it (glibc's trim).
// Not under the address sanitizer: its malloc is its own, and glibc's trim
// would walk an arena that was never set up.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIRINUMA_NO_MALLOC_TRIM 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KIRINUMA_NO_MALLOC_TRIM 1
#endif
#if defined(__GLIBC__) && !defined(KIRINUMA_NO_MALLOC_TRIM)
#define KIRINUMA_MALLOC_TRIM 1
#include <malloc.h>
#endif

namespace kirinuma::platform {

int DecodePool::DefaultThreads() {
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hardware - 1, 1, 4);
}

void DecodePool::SetThreads(int threads) {
  std::lock_guard<std::mutex> lock(mutex_);
  max_threads_ = std::max(1, threads);
}

void DecodePool::Submit(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(job));
  if (working_ < max_threads_ && working_ < static_cast<int>(jobs_.size())) {
    JoinIdle();
    ++working_;
    threads_.emplace_back([this] { Work(); });
  }
}

void DecodePool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!jobs_.empty()) {
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    job = nullptr;  // its captures go before the next job starts
#if defined(KIRINUMA_MALLOC_TRIM)
    malloc_trim(0);
#endif
    lock.lock();
  }
  --working_;
  idle_.notify_all();
  lock.unlock();
  // What SDL keeps for this thread (its error text) goes with it.
  SDL_TLSCleanup();
}

void DecodePool::JoinIdle() {
  // Only when every thread has left its loop can all be joined at once
  // without waiting on one that is still working.
  if (working_ != 0) return;
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void DecodePool::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  jobs_.clear();
  idle_.wait(lock, [this] { return working_ == 0; });
  JoinIdle();
}

}  // namespace kirinuma::platform
