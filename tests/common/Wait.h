#ifndef SELVAR_TESTS_WAIT_H
#define SELVAR_TESTS_WAIT_H

#include <chrono>
#include <thread>

// Waits for a condition instead of guessing a delay: polls `done` every
// `stepMs` until it holds or `timeoutMs` have passed. Returns the last value
// of `done`, so a test asserts on it:
//
//   ASSERT_TRUE(waitUntil([&] { return fs::exists(marker); }, 5000));
template <typename Condition>
bool waitUntil(Condition done, int timeoutMs, int stepMs = 10) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
}

// The same for code that must keep an event loop turning while it waits
// (a FOX application: pass [&] { app->runWhileEvents(); }).
template <typename Condition, typename Pump>
bool waitUntil(Condition done, int timeoutMs, Pump pump, int stepMs = 10) {
  return waitUntil([&] {
    pump();
    return done();
  }, timeoutMs, stepMs);
}

#endif
