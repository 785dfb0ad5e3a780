#include "thread/SyncGuiThread2.h"

using namespace FX;

namespace {

const FXlong pollInterval = 2000000;          // 2 ms
const FXlong defaultTaskTime = 5000000000LL;  // 5 s

}  // namespace

SyncGuiThread2::SyncGuiThread2(FXWindow** reference)
    : condition(new FXCondition), pending(false), alive(true), windowReference(reference),
      requested(0), served(0) {}

SyncGuiThread2::~SyncGuiThread2() {
  // A worker still waiting on the condition must not outlive it.
  if (running()) {
    stopWorker();
    join();
  }
  // The toolkit does not join a thread that ended by itself: taking the
  // mutex and reading the flag the loop clears last order the worker's
  // work before the destruction.
  wakeMutex.lock();
  wakeMutex.unlock();
  (void)alive.load();
  delete condition;
}

void SyncGuiThread2::requestTask() {
  FXMutexLock lock(wakeMutex);
  ++requested;
  pending = true;
  condition->signal();
}

void SyncGuiThread2::stopWorker() {
  FXMutexLock lock(wakeMutex);
  alive = false;
  pending = false;
  served = requested;
  condition->signal();
}

bool SyncGuiThread2::waitForTask() {
  FXMutexLock lock(wakeMutex);
  while (alive && served == requested) condition->wait(wakeMutex);
  served = requested;
  return alive;
}

void SyncGuiThread2::taskDone() {
  FXMutexLock lock(wakeMutex);
  if (served == requested) pending = false;
}

void SyncGuiThread2::endLoop() {
  alive = false;
}

FXint SyncGuiThread2::run() {
  while (waitForTask()) {
    FXThread::sleep(defaultTaskTime);
    taskDone();
  }
  endLoop();
  return 0;
}

void SyncGuiThread2::waitWhilePending() {
  while (pending) {
    // The caller may swap its window while we wait: read it at every poll.
    FXWindow* window = windowReference ? *windowReference : nullptr;
    if (window) window->getApp()->runModalWhileEvents(window);
    FXThread::sleep(pollInterval);
  }
}

void SyncGuiThread2::waitWhileAlive() {
  while (alive) {
    FXWindow* window = windowReference ? *windowReference : nullptr;
    if (window) window->getApp()->runModalWhileEvents(window);
    FXThread::sleep(pollInterval);
  }
}
