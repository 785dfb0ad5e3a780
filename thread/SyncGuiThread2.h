#ifndef SELVAR_SYNCGUITHREAD2_H
#define SELVAR_SYNCGUITHREAD2_H

#include "thread/WorkerThread.h"

/*
 * Worker thread base like SyncGuiThread, for long-lived workers whose owner
 * waits through a window that may change over time: the window to keep
 * alive is given by the address of the caller's pointer to it, read at each
 * poll. Either may be null; then the waits only sleep.
 *
 * Every requestTask() is performed, including one made before the worker
 * reached its wait or while a task was running; every stopWorker() ends the
 * loop.
 */
class SyncGuiThread2 : public WorkerThread {
protected:
  FX::FXWindow** windowReference;       // Caller's pointer to the window kept alive while waiting (may be null)
protected:
  /// The task loop: each worker has its own (see WorkerThread)
  virtual FX::FXint run() override = 0;
public:
  /// Create the worker, alive and with nothing pending; the thread is not started
  explicit SyncGuiThread2(FX::FXWindow** windowReference);

  /// While a task is pending, process the designated window's events modally (if any) and sleep 2 ms
  void waitWhilePending();

  /// While the worker is alive, process the designated window's events modally (if any) and sleep 2 ms
  void waitWhileAlive();
};

#endif
