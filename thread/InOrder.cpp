/*
 * Passes results from workers that finish out of order to one thread that takes them in item
 * order, and holds workers back until the taker releases their item. One mutex guards the slots,
 * the release bound and the stop flag, and one condition wakes every waiter on any change.
 */
#include "thread/InOrder.h"

using namespace FX;

// A slot count of 0 becomes 1, so the modulo in finish and take never divides by zero.
InOrder::InOrder(size_t slots, size_t r) : results(slots > 0 ? slots : 1, 0), released(r) {}

void InOrder::finish(size_t item, FXuchar result) {
  FXMutexLock lock(mutex);
  results[item % results.size()] = result;
  changed.broadcast();
}

FXuchar InOrder::take(size_t item) {
  FXMutexLock lock(mutex);
  FXuchar& slot = results[item % results.size()];
  while (slot == 0) changed.wait(mutex);
  FXuchar result = slot;
  slot = 0;
  return result;
}

bool InOrder::admit(size_t item) {
  FXMutexLock lock(mutex);
  while (!stopped && item >= released) changed.wait(mutex);
  return !stopped;
}

void InOrder::release(size_t count) {
  FXMutexLock lock(mutex);
  released = count;
  changed.broadcast();
}

void InOrder::stop() {
  FXMutexLock lock(mutex);
  stopped = true;
  changed.broadcast();
}
