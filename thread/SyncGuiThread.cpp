#include "thread/SyncGuiThread.h"

#include <cstdio>

using namespace FX;

namespace {

const FXlong defaultTaskTime = 5000000000LL;  // 5 s

}  // namespace

SyncGuiThread::SyncGuiThread() {}

SyncGuiThread::~SyncGuiThread() {
  // run() is this class's: the worker must be gone before this part is.
  joinWorker();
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
  while (pending) pollOnce(window);
}

void SyncGuiThread::waitWhileAlive(FXWindow* window) {
  while (alive) pollOnce(window);
}
