#ifndef SELVAR_SYNCGUITHREAD_H
#define SELVAR_SYNCGUITHREAD_H

#include <fox-1.6/fx.h>

#include <atomic>

/*
 * Worker thread base for a GUI thread that hands long work to a worker and
 * keeps its window alive by polling.
 *
 * The worker sleeps until requestTask() is called, performs the task and
 * clears the pending flag; the GUI thread polls isPending() (or running()
 * for a one-shot worker) between short sleeps. Nothing is posted to the GUI.
 *
 * A derived long-lived worker keeps the shape of the default loop:
 *
 *   FXint run() {
 *     while (waitForTask()) {
 *       ...the task selected by the derived class's fields...
 *       taskDone();
 *     }
 *     endLoop();
 *     return 0;
 *   }
 *
 * The wake-up mutex is shared by requester and worker, so a request made
 * between the worker's test of the flags and the start of its wait is not
 * lost; a request made while a task is running is performed afterwards.
 * start() and join() hide the toolkit's own: the toolkit forgets the
 * thread's handle once run() returns, so its join() would never release a
 * worker that ended by itself. The destructor stops and joins the worker.
 */
class SyncGuiThread : public FX::FXThread {
protected:
  FX::FXCondition* condition;           // Wakes the worker on a request or a stop (owned)
  std::atomic<bool> pending;            // A task is requested and not finished
  std::atomic<bool> alive;              // The worker is to keep running
private:
  FX::FXMutex wakeMutex;                // Guards the request counters and the wait
  FX::FXuint requested;                 // Requests made so far
  FX::FXuint served;                    // Requests the worker has taken up
  FX::FXThreadID worker;                // Thread started by start(), 0 when none or joined
protected:
  /// Ask the loop to end and wait for the thread to end; does nothing when no thread was started
  void joinWorker();

  /// Block until a task is requested or a stop is asked; false when the loop must end
  bool waitForTask();

  /// Mark the task taken by the last waitForTask() as done, unless another one was requested since
  void taskDone();

  /// Clear the alive flag when the loop ends
  void endLoop();

  /// Default task loop: a 5-second task, with console messages
  virtual FX::FXint run();
private:
  SyncGuiThread(const SyncGuiThread&) = delete;
  SyncGuiThread& operator=(const SyncGuiThread&) = delete;
public:
  /// Create the worker, alive and with nothing pending; the thread is not started
  SyncGuiThread();

  /// Start the thread, keeping its handle for join()
  FX::FXbool start(unsigned long stacksize = 0);

  /// Wait for the thread started by start() to end and release it
  FX::FXbool join();

  /// Request a task: set pending and wake the worker
  void requestTask();

  /// Ask the worker's loop to end: clear alive and pending and wake the worker
  void stopWorker();

  /// True while a requested task is not finished
  bool isPending() const { return pending.load(); }

  /// True until a stop is asked or the worker's loop ends
  bool isAlive() const { return alive.load(); }

  /// While a task is pending, process the window's events modally (when non-null) and sleep 2 ms
  void waitWhilePending(FX::FXWindow* window);

  /// While the worker is alive, process the window's events modally (when non-null) and sleep 2 ms
  void waitWhileAlive(FX::FXWindow* window);

  /// Stop and join the thread, then delete the condition
  virtual ~SyncGuiThread();
};

#endif
