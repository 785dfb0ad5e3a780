/*
 * Runs a callback over items 0..count-1 on the started threads plus the calling thread. An atomic
 * counter hands out each item once, and an atomic flag stops the handing once any call returns
 * false. A process-wide atomic budget lets tests make thread starts fail.
 */
#include "thread/WorkerPool.h"

#include "support/Platform.h"

using namespace FX;

std::atomic<FXint> WorkerPool::startLimit{-1};

WorkerPool::WorkerPool(size_t n, const Work& w) : work(w), count(n) {}

WorkerPool::~WorkerPool() {
  join();
}

void WorkerPool::execute(void* worker) {
  Worker* self = static_cast<Worker*>(worker);
  self->pool->takeItems(self->number);
}

void WorkerPool::takeItems(FXint number) {
  // ended is checked before next++, so after a false no new item is taken. Items already taken by
  // other workers still run.
  for (size_t i; !ended && (i = next++) < count;) {
    if (!work(i, number)) ended = true;
  }
}

FXint WorkerPool::start(FXint most) {
  // Each worker's number must stay where its thread reads it.
  workers.reserve(most > 0 ? static_cast<size_t>(most) : 0);
  for (FXint i = 0; i < most; ++i) {
    FXint limit = startLimit;
    // The budget is decremented only while it is positive, and a negative budget means no limit.
    // With a budget of 2 and most 4, two threads start and start() returns 2.
    while (limit > 0 && !startLimit.compare_exchange_weak(limit, limit - 1)) {}
    if (limit == 0) break;
    workers.push_back(Worker{this, i});
    FXThreadID thread;
    if (!startThread(execute, &workers.back(), 0, thread)) {
      workers.pop_back();
      break;
    }
    threads.push_back(thread);
  }
  return started();
}

void WorkerPool::help() {
  // The calling thread takes the number just above the last started worker.
  takeItems(started());
}

void WorkerPool::join() {
  if (joined) return;
  for (FXThreadID thread : threads) joinThread(thread);
  joined = true;
}

void WorkerPool::run(size_t count, FXint most, const Work& work) {
  WorkerPool pool(count, work);
  pool.start(most);
  pool.help();
  pool.join();
}

void WorkerPool::limitStarts(FXint limit) {
  startLimit = limit;
}
