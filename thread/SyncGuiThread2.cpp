#include "thread/SyncGuiThread2.h"

using namespace FX;

SyncGuiThread2::SyncGuiThread2(FXWindow** reference) : windowReference(reference) {}

// The caller may swap its window while we wait: it is read at every poll.
void SyncGuiThread2::waitWhilePending() {
  while (pending) pollOnce(windowReference ? *windowReference : nullptr);
}

void SyncGuiThread2::waitWhileAlive() {
  while (alive) pollOnce(windowReference ? *windowReference : nullptr);
}
