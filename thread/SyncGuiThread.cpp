#include "thread/SyncGuiThread.h"

#include "support/Platform.h"

#include <cstdio>

using namespace FX;

namespace {

const FXlong pollInterval = 2000000;      // 2 ms
const FXlong defaultTaskTime = 5000000000LL;  // 5 s

void keepWindowAlive(FXWindow* window) {
  if (window) window->getApp()->runModalWhileEvents(window);
  FXThread::sleep(pollInterval);
}

}  // namespace

SyncGuiThread::SyncGuiThread()
    : condition(new FXCondition), pending(false), alive(true), requested(0), served(0), worker(0) {}

SyncGuiThread::~SyncGuiThread() {
  joinWorker();
  delete condition;
}

FXbool SyncGuiThread::start(unsigned long stacksize) {
  if (!FXThread::start(stacksize)) return false;
  worker = id();
  return true;
}

FXbool SyncGuiThread::join() {
  FXThreadID thread = worker;
  worker = 0;
  return joinThread(thread);
}

void SyncGuiThread::joinWorker() {
  if (!worker) return;
  stopWorker();
  join();
}

void SyncGuiThread::requestTask() {
  FXMutexLock lock(wakeMutex);
  ++requested;
  pending = true;
  condition->signal();
}

void SyncGuiThread::stopWorker() {
  FXMutexLock lock(wakeMutex);
  alive = false;
  pending = false;
  served = requested;
  condition->signal();
}

bool SyncGuiThread::waitForTask() {
  FXMutexLock lock(wakeMutex);
  while (alive && served == requested) condition->wait(wakeMutex);
  served = requested;
  return alive;
}

void SyncGuiThread::taskDone() {
  FXMutexLock lock(wakeMutex);
  if (served == requested) pending = false;
}

void SyncGuiThread::endLoop() {
  alive = false;
}

FXint SyncGuiThread::run() {
  while (waitForTask()) {
    FXThread::sleep(defaultTaskTime);
    std::fputs("SyncGuiThread : end of task\n", stdout);
    std::fflush(stdout);
    taskDone();
  }
  endLoop();
  std::fputs("SyncGuiThread : end of thread\n", stdout);
  std::fflush(stdout);
  return 0;
}

void SyncGuiThread::waitWhilePending(FXWindow* window) {
  while (pending) keepWindowAlive(window);
}

void SyncGuiThread::waitWhileAlive(FXWindow* window) {
  while (alive) keepWindowAlive(window);
}
