#ifndef SELVAR_SYNCGUITHREAD_H
#define SELVAR_SYNCGUITHREAD_H

#include "thread/WorkerThread.h"

/*
 * Worker thread base for a GUI thread that hands long work to a worker and
 * keeps its window alive by polling.
 *
 * The worker sleeps until requestTask() is called, performs the task and
 * clears the pending flag; the GUI thread polls isPending() (or running()
 * for a one-shot worker) between short sleeps, processing the events of the
 * window it names. Nothing is posted to the GUI.
 */
class SyncGuiThread : public WorkerThread {
protected:
  /// The task loop: each worker has its own (see WorkerThread)
  virtual FX::FXint run() override = 0;
public:
  /// Create the worker, alive and with nothing pending; the thread is not started
  SyncGuiThread();

  /// While a task is pending, process the window's events modally (when non-null) and sleep 2 ms
  void waitWhilePending(FX::FXWindow* window);

  /// While the worker is alive, process the window's events modally (when non-null) and sleep 2 ms
  void waitWhileAlive(FX::FXWindow* window);
};

#endif
