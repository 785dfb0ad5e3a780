#ifndef SELVAR_TESTS_WATCHDOG_H
#define SELVAR_TESTS_WATCHDOG_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program when a call that must return in bounded time hangs
// instead: a hang then fails the test at once rather than blocking the run.
// Disarmed when it goes out of scope.
//
//   { Watchdog guard(20000, "readVersion on a silent server"); readVersion(...); }
class Watchdog {
public:
  Watchdog(int timeoutMs, std::string what) : what_(std::move(what)) {
    thread_ = std::thread([this, timeoutMs] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return disarmed_; })) {
        std::fprintf(stderr, "Watchdog: %s still running after %d ms\n", what_.c_str(), timeoutMs);
        std::fflush(stderr);
        std::_Exit(3);
      }
    });
  }

  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      disarmed_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool disarmed_ = false;
  std::thread thread_;
};

#endif
