#include "thread/SyncGuiThread2.h"

using namespace FX;

namespace {

const FXlong defaultTaskTime = 5000000000LL;  // 5 s

}  // namespace

SyncGuiThread2::SyncGuiThread2(FXWindow** reference) : windowReference(reference) {}

SyncGuiThread2::~SyncGuiThread2() {
  // run() is this class's: the worker must be gone before this part is.
  joinWorker();
}

FXint SyncGuiThread2::run() {
  while (waitForTask()) {
    FXThread::sleep(defaultTaskTime);
    taskDone();
  }
  endLoop();
  return 0;
}

// The caller may swap its window while we wait: it is read at every poll.
void SyncGuiThread2::waitWhilePending() {
  while (pending) pollOnce(windowReference ? *windowReference : nullptr);
}

void SyncGuiThread2::waitWhileAlive() {
  while (alive) pollOnce(windowReference ? *windowReference : nullptr);
}
