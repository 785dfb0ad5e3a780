#include "thread/SyncGuiThread2.h"

#include "support/Platform.h"

using namespace FX;

namespace {

const FXlong pollInterval = 2000000;          // 2 ms
const FXlong defaultTaskTime = 5000000000LL;  // 5 s

}  // namespace

SyncGuiThread2::SyncGuiThread2(FXWindow** reference)
    : condition(new FXCondition), pending(false), alive(true), windowReference(reference),
      requested(0), served(0), worker(0) {}

SyncGuiThread2::~SyncGuiThread2() {
  joinWorker();
  delete condition;
}

FXbool SyncGuiThread2::start(unsigned long stacksize) {
  if (!FXThread::start(stacksize)) return false;
  worker = id();
  return true;
}

FXbool SyncGuiThread2::join() {
  FXThreadID thread = worker;
  worker = 0;
  return joinThread(thread);
}

void SyncGuiThread2::joinWorker() {
  if (!worker) return;
  stopWorker();
  join();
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
