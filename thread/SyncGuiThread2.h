#ifndef SELVAR_SYNCGUITHREAD2_H
#define SELVAR_SYNCGUITHREAD2_H

#include <fox-1.6/fx.h>

#include <atomic>

/*
 * Worker thread base like SyncGuiThread, for long-lived workers whose owner
 * waits through a window that may change over time: the window to keep
 * alive is given by the address of the caller's pointer to it, read at each
 * poll. Either may be null; then the waits only sleep.
 *
 * A derived worker's loop:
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
 * Every requestTask() is performed, including one made before the worker
 * reached its wait or while a task was running; every stopWorker() ends the
 * loop. Before the object is destroyed, call stopWorker() and join().
 */
class SyncGuiThread2 : public FX::FXThread {
protected:
  FX::FXCondition* condition;           // Wakes the worker on a request or a stop (owned)
  std::atomic<bool> pending;            // A task is requested and not finished
  std::atomic<bool> alive;              // The worker is to keep running
  FX::FXWindow** windowReference;       // Caller's pointer to the window kept alive while waiting (may be null)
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

  /// Default task loop: a 5-second task
  virtual FX::FXint run();
private:
  SyncGuiThread2(const SyncGuiThread2&) = delete;
  SyncGuiThread2& operator=(const SyncGuiThread2&) = delete;
public:
  /// Create the worker, alive and with nothing pending; the thread is not started
  explicit SyncGuiThread2(FX::FXWindow** windowReference);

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

  /// While a task is pending, process the designated window's events modally (if any) and sleep 2 ms
  void waitWhilePending();

  /// While the worker is alive, process the designated window's events modally (if any) and sleep 2 ms
  void waitWhileAlive();

  /// Stop and join the thread, then delete the condition
  virtual ~SyncGuiThread2();
};

#endif
