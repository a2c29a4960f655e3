#pragma once
// A few threads for decoding files ahead of the loads that will ask for them.
// Jobs start in the order they were given; threads start when there is work
// and end when there is none, so nothing of the pool runs while the game plays.

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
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

// Results decoded ahead on a pool, each under a key (its path and whatever
// else its decoding depends on), each taken by the one load that asks for it.
template <typename Key, typename Result>
class DecodedAhead {
 public:
  // Decoded on the pool; a key still waiting is not decoded twice.
  template <typename Decode>
  void Prepare(Key key, Decode decode, DecodePool& pool) {
    if (Find(key) != entries_.end()) return;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(decode));
    entries_.push_back(Entry{std::move(key), task->get_future()});
    pool.Submit([task] { (*task)(); });
  }
  // The key's result, waited for if need be; none when it was never
  // prepared, or dropped before it ran (the load then decodes it itself).
  std::optional<Result> Take(const Key& key) {
    auto it = Find(key);
    if (it == entries_.end()) return std::nullopt;
    std::future<Result> result = std::move(it->result);
    entries_.erase(it);
    try {
      return result.get();
    } catch (const std::future_error&) {
      return std::nullopt;
    }
  }
  // Forgets what was decoded ahead and not yet taken.
  void Clear() { entries_.clear(); }
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    Key key;
    std::future<Result> result;
  };
  typename std::deque<Entry>::iterator Find(const Key& key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const Entry& e) { return e.key == key; });
  }
  std::deque<Entry> entries_;
};

}  // namespace kirinuma::platform
