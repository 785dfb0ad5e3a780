#ifndef SELVAR_INORDER_H
#define SELVAR_INORDER_H

#include <fox-1.6/fx.h>

#include <cstddef>
#include <vector>

/*
 * Results of items that workers finish out of order, taken in order by
 * one thread. Item i keeps its result in slot i modulo the slot count, so
 * a slot is reused once its item is taken. Workers may also be held back
 * until the taker releases their item (a window, or a piece not yet read).
 */
class InOrder {
  FX::FXMutex mutex;
  FX::FXCondition changed;
  std::vector<FX::FXuchar> results;  // Per slot: 0 while unfinished; under mutex
  size_t released;                   // Items below it may start; under mutex
  bool stopped = false;              // Under mutex
public:
  /// Slots for as many unfinished items, the items below released free to start
  InOrder(size_t slots, size_t released);

  /// Record item's result (not 0) and wake the taker
  void finish(size_t item, FX::FXuchar result);

  /// Wait until item has finished; its result, its slot freed
  FX::FXuchar take(size_t item);

  /// Wait until item is released; false when stopped first
  bool admit(size_t item);

  /// Let the items below count start
  void release(size_t count);

  /// Wake every held worker, to give up
  void stop();
};

#endif
