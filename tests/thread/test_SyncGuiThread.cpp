#include "thread/SyncGuiThread.h"
#include "thread/SyncGuiThread2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace FX;

namespace {

// Polls a condition for up to ten seconds, so a lost wake-up fails instead of hanging.
bool eventually(const std::function<bool()>& done) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// A worker counting its tasks; a task can be held open by the test. Its
// destructor only calls joinWorker(), as the system's workers do.
template <class Base>
class Counter : public Base {
public:
  template <class... A>
  explicit Counter(A... a) : Base(a...) {}
  ~Counter() override { this->joinWorker(); }
  FXint runHere() { return run(); }
  std::atomic<int> performed{0};
  std::atomic<bool> hold{false};
  std::atomic<bool> inTask{false};
  std::atomic<bool>* loopEnded = nullptr;  // set when run() returns, read after the object is gone
  void waitIdle();

protected:
  FXint run() override {
    while (this->waitForTask()) {
      inTask = true;
      while (hold) std::this_thread::yield();
      ++performed;
      inTask = false;
      this->taskDone();
    }
    this->endLoop();
    if (loopEnded) *loopEnded = true;
    return 0;
  }
};

template <>
void Counter<SyncGuiThread>::waitIdle() { waitWhilePending(nullptr); }
template <>
void Counter<SyncGuiThread2>::waitIdle() { waitWhilePending(); }

template <class Base>
Counter<Base>* makeCounter();
template <>
Counter<SyncGuiThread>* makeCounter() { return new Counter<SyncGuiThread>(); }
template <>
Counter<SyncGuiThread2>* makeCounter() { return new Counter<SyncGuiThread2>(static_cast<FXWindow**>(nullptr)); }

template <class Base>
class SyncGuiThreads : public ::testing::Test {};
using Bases = ::testing::Types<SyncGuiThread, SyncGuiThread2>;
TYPED_TEST_SUITE(SyncGuiThreads, Bases);

TYPED_TEST(SyncGuiThreads, RequestRightAfterStartIsPerformed) {
  std::unique_ptr<Counter<TypeParam>> worker(makeCounter<TypeParam>());
  ASSERT_TRUE(worker->start());
  worker->requestTask();
  ASSERT_TRUE(eventually([&] { return !worker->isPending(); }));
  EXPECT_EQ(1, worker->performed);
  EXPECT_TRUE(worker->isAlive());
  worker->stopWorker();
  worker->join();
  EXPECT_FALSE(worker->running());
  EXPECT_FALSE(worker->isAlive());
}

TYPED_TEST(SyncGuiThreads, EveryRequestInALongSeriesIsPerformed) {
  std::unique_ptr<Counter<TypeParam>> worker(makeCounter<TypeParam>());
  ASSERT_TRUE(worker->start());
  const int rounds = 3000;
  for (int i = 0; i < rounds; ++i) {
    worker->requestTask();
    ASSERT_TRUE(eventually([&] { return !worker->isPending(); })) << "request " << i << " lost";
  }
  EXPECT_EQ(rounds, worker->performed);
}

TYPED_TEST(SyncGuiThreads, RequestDuringATaskIsPerformedAfterIt) {
  std::unique_ptr<Counter<TypeParam>> worker(makeCounter<TypeParam>());
  worker->hold = true;
  ASSERT_TRUE(worker->start());
  worker->requestTask();
  ASSERT_TRUE(eventually([&] { return worker->inTask.load(); }));
  worker->requestTask();
  worker->hold = false;
  ASSERT_TRUE(eventually([&] { return worker->performed == 2; }));
  ASSERT_TRUE(eventually([&] { return !worker->isPending(); }));
  EXPECT_EQ(2, worker->performed);
}

TYPED_TEST(SyncGuiThreads, StopEndsTheLoopWithoutATask) {
  for (bool waitFirst : {false, true}) {
    SCOPED_TRACE(waitFirst ? "stop while waiting" : "stop right after start");
    std::unique_ptr<Counter<TypeParam>> worker(makeCounter<TypeParam>());
    ASSERT_TRUE(worker->start());
    if (waitFirst) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    worker->stopWorker();
    worker->join();
    EXPECT_FALSE(worker->running());
    EXPECT_EQ(0, worker->performed);
    EXPECT_FALSE(worker->isAlive());
    EXPECT_FALSE(worker->isPending());
  }
}

TYPED_TEST(SyncGuiThreads, LoopStoppedBeforeItsFirstWaitReturnsZero) {
  // The toolkit does not keep run()'s result once the thread has ended, so run the loop here.
  std::unique_ptr<Counter<TypeParam>> worker(makeCounter<TypeParam>());
  worker->stopWorker();
  EXPECT_EQ(0, worker->runHere());
  EXPECT_EQ(0, worker->performed);
  EXPECT_FALSE(worker->isAlive());
}

TYPED_TEST(SyncGuiThreads, DestroyingAWorkerStopsAndJoinsIt) {
  // Waiting for a request, or still in a task that the destructor waits for.
  for (bool inTask : {false, true}) {
    SCOPED_TRACE(inTask ? "in a task" : "waiting");
    std::atomic<bool> ended{false};
    std::unique_ptr<Counter<TypeParam>> worker(makeCounter<TypeParam>());
    worker->loopEnded = &ended;
    worker->hold = inTask;
    ASSERT_TRUE(worker->start());
    worker->requestTask();
    if (inTask) {
      ASSERT_TRUE(eventually([&] { return worker->inTask.load(); }));
    } else {
      ASSERT_TRUE(eventually([&] { return !worker->isPending(); }));
    }
    // The destructor's join waits for the task, which this thread lets end.
    std::thread release;
    if (inTask) {
      release = std::thread([held = worker.get()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        held->hold = false;
      });
    }
    worker.reset();
    if (release.joinable()) release.join();
    EXPECT_TRUE(ended);
  }
}

TYPED_TEST(SyncGuiThreads, WaitsReturnAtOnceWhenTheFlagIsClear) {
  // Never started: nothing pending; after a stop: not alive. Neither wait may block.
  std::unique_ptr<Counter<TypeParam>> worker(makeCounter<TypeParam>());
  worker->waitIdle();
  worker->stopWorker();
  worker->waitIdle();
  EXPECT_FALSE(worker->isPending());
  EXPECT_FALSE(worker->isAlive());
}

TEST(SyncGuiThread2, NullOrEmptyWindowReferenceWaitsWithoutEvents) {
  // No application exists: touching a window here would crash.
  FXWindow* none = nullptr;
  for (FXWindow** reference : {static_cast<FXWindow**>(nullptr), &none}) {
    Counter<SyncGuiThread2> worker(reference);
    worker.hold = true;
    ASSERT_TRUE(worker.start());
    worker.requestTask();
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      worker.hold = false;
    });
    worker.waitWhilePending();
    release.join();
    EXPECT_EQ(1, worker.performed);
    worker.stopWorker();
    worker.waitWhileAlive();
    EXPECT_FALSE(worker.isAlive());
  }
}

}  // namespace
