/*
 * Implements the worker's life and the request/stop hand-shake. Counters guarded by wakeMutex
 * decide when waitForTask returns, pending tells the GUI thread a task is outstanding, and active
 * follows run() apart from the toolkit's own handle.
 */
#include "thread/WorkerThread.h"

#include "support/Platform.h"

using namespace FX;

namespace {

const FXlong pollInterval = 2000000;  // 2 ms

}  // namespace

WorkerThread::WorkerThread()
    : condition(new FXCondition), pending(false), alive(true), requested(0), served(0), worker(0),
      active(false) {}

WorkerThread::~WorkerThread() {
  joinWorker();
  delete condition;
}

void WorkerThread::execute(void* self) {
  WorkerThread* thread = static_cast<WorkerThread*>(self);
  try {
    thread->run();
  } catch (...) {
    // A worker's failure is reported through its own fields, never by unwinding into the system.
  }
  // Cleared after run() returns, even when it threw, so running() turns false in both cases.
  thread->active = false;
}

FXbool WorkerThread::start(unsigned long stacksize) {
  // A second start while a handle is held fails and leaves the running worker alone.
  if (worker) return false;
  active = true;
  if (!startThread(&WorkerThread::execute, this, stacksize, worker)) {
    active = false;
    worker = 0;
    return false;
  }
  return true;
}

FXbool WorkerThread::join() {
  FXThreadID thread = worker;
  // The handle is cleared before joining, so a later joinWorker or the destructor does not join
  // the same thread again.
  worker = 0;
  return joinThread(thread);
}

void WorkerThread::joinWorker() {
  if (!worker) return;
  stopWorker();
  join();
}

void WorkerThread::requestTask() {
  FXMutexLock lock(wakeMutex);
  ++requested;
  pending = true;
  condition->signal();
}

void WorkerThread::stopWorker() {
  FXMutexLock lock(wakeMutex);
  alive = false;
  pending = false;
  // Marking every request as served, together with alive=false, makes waitForTask return false
  // instead of running one more task.
  served = requested;
  condition->signal();
}

bool WorkerThread::waitForTask() {
  FXMutexLock lock(wakeMutex);
  while (alive && served == requested) condition->wait(wakeMutex);
  // All requests made so far are taken up as one task: two requests before the wake-up yield a
  // single run.
  served = requested;
  return alive;
}

void WorkerThread::taskDone() {
  FXMutexLock lock(wakeMutex);
  // If a request came in during the task, requested exceeds served, so pending stays true and the
  // next waitForTask returns at once.
  if (served == requested) pending = false;
}

void WorkerThread::endLoop() {
  alive = false;
}

void WorkerThread::pollOnce(FXWindow* window) {
  if (window) window->getApp()->runModalWhileEvents(window);
  FXThread::sleep(pollInterval);
}
