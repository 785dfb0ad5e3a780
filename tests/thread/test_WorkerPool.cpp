/*
 * Tests a pool that hands numbered items to a callback on the threads it starts, and an ordering
 * helper whose results are taken back in item order. Each callback gets the item index and a
 * worker number, and returning false stops further hand-outs. Calls go in the order construct,
 * start(n), optional help() on the caller, then join(). StartLimit caps how many threads may
 * really start, so the tests also cover zero and partial starts.
 */
#include "thread/InOrder.h"
#include "thread/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace FX;

namespace {

// Lets every thread start again whatever a test did.
struct StartLimit {
  explicit StartLimit(FXint limit) { WorkerPool::limitStarts(limit); }
  ~StartLimit() { WorkerPool::limitStarts(-1); }
};

struct PoolCase {
  const char* name;
  size_t count;
  FXint threads;
  FXint startable;  // Threads the system lets start; negative for any
};

// In the last case 6 threads are asked for but only 2 may start, so start() must return at most 2.
const PoolCase poolCases[] = {
    {"no item", 0, 4, -1},
    {"fewer items than workers", 2, 8, -1},
    {"more items than workers", 500, 3, -1},
    {"no worker asked", 40, 0, -1},
    {"no thread could start", 40, 4, 0},
    {"some threads could start", 300, 6, 2},
};

TEST(WorkerPool, EveryItemDoneOnceOnAWorkerItsNumberNames) {
  for (const PoolCase& c : poolCases) {
    SCOPED_TRACE(c.name);
    StartLimit limit(c.startable);
    std::unique_ptr<std::atomic<int>[]> done(new std::atomic<int>[c.count + 1]);
    for (size_t i = 0; i <= c.count; ++i) done[i] = 0;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> onCaller{0}, badNumber{0};
    WorkerPool pool(c.count, [&](size_t i, FXint worker) {
      ++done[i];
      if (std::this_thread::get_id() == caller) ++onCaller;
      // Numbers from 0 through c.threads pass, which is c.threads + 1 values; with 4 threads, 0 to
      // 4 pass.
      if (worker < 0 || worker > c.threads) ++badNumber;
      return true;
    });
    const FXint started = pool.start(c.threads);
    // help() runs items on the calling thread; when no thread started, it does every item, as
    // checked below.
    pool.help();
    pool.join();
    // For example, 6 threads with 2 startable gives 2, and 6 threads with -1 gives 6.
    const FXint most = c.startable < 0 ? c.threads : std::min(c.threads, c.startable);
    EXPECT_LE(started, most);
    if (c.startable < 0) {
      EXPECT_EQ(started, c.threads);
    }
    for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(done[i], 1) << "item " << i;
    EXPECT_EQ(badNumber, 0);
    if (started == 0) {
      EXPECT_EQ(onCaller, static_cast<int>(c.count));
    }
  }
}

TEST(WorkerPool, FalseLeavesTheItemsNotYetTakenUndone) {
  std::atomic<size_t> highest{0};
  std::atomic<int> calls{0};
  WorkerPool::run(1000, 4, [&](size_t i, FXint) {
    ++calls;
    size_t seen = highest;
    // Compare-and-swap loop that raises highest to i only if i is larger; a failed swap reloads
    // seen and retries.
    while (i > seen && !highest.compare_exchange_weak(seen, i)) {}
    return i < 10;
  });
  // Each worker takes at most one item past the first refusal.
  EXPECT_LE(calls, 10 + 1 + 4);
  // Items 0 to 9 return true and item 10 is the first to return false.
  EXPECT_LT(highest, 16u);
}

TEST(InOrder, ResultsTakenInOrderWhateverOrderTheyFinish) {
  const struct {
    const char* name;
    size_t count;
    FXint threads;
    FXint startable;
  } cases[] = {{"many workers", 200, 6, -1}, {"one worker", 50, 1, -1}, {"no thread could start", 30, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartLimit limit(c.startable);
    InOrder results(c.count, c.count);
    std::vector<size_t> values(c.count, 0);
    WorkerPool pool(c.count, [&](size_t i, FXint worker) {
      // Random delays let later items finish first.
      thread_local std::mt19937 random(static_cast<unsigned>(worker) * 7919u + 1u);
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
      values[i] = i * 3 + 1;
      // The byte stays from 1 to 200; item 250, for example, stores 51.
      results.finish(i, static_cast<FXuchar>(1 + i % 200));
      return true;
    });
    // With no thread started, nothing else would run item 0, so take(0) below would wait forever.
    if (pool.start(c.threads) == 0) pool.help();
    for (size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(results.take(i), static_cast<FXuchar>(1 + i % 200));
      EXPECT_EQ(values[i], i * 3 + 1);
    }
    pool.join();
  }
}

TEST(InOrder, AWindowHoldsWorkersBackUntilReleasedAndStopFreesThem) {
  const size_t count = 100, window = 3;
  InOrder results(window, window);
  std::atomic<size_t> taken{0}, furthest{0};
  std::atomic<bool> ahead{false};
  // There are 50 more items than are taken, so workers reach items that never get released.
  WorkerPool pool(count + 50, [&](size_t i, FXint) {
    if (!results.admit(i)) return false;
    // ahead records any item worked on while it lies window or more past the number already taken.
    if (i >= taken + window) ahead = true;
    size_t seen = furthest;
    while (i > seen && !furthest.compare_exchange_weak(seen, i)) {}
    results.finish(i, 1);
    return true;
  });
  pool.start(4);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(results.take(i), 1);
    taken = i + 1;
    // After item 0 is taken, taken is 1 and release(4) is called, one past the window of 3.
    results.release(i + 1 + window);
  }
  // Workers held in admit() for items 100 and up are only let go by stop(); without it, join()
  // would not return.
  results.stop();
  pool.join();
  EXPECT_FALSE(ahead);
  // With count 100 and window 3, no item above 102 may have been finished.
  EXPECT_LT(furthest, count + window);
}

}  // namespace
