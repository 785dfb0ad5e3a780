#ifndef SELVAR_WORKERTHREAD_H
#define SELVAR_WORKERTHREAD_H

#include <fox-1.6/fx.h>

#include <atomic>

/*
 * What the two GUI-synchronised thread bases share: the thread's life and
 * the request/stop hand-shake between the GUI thread and the worker.
 *
 * Every worker supplies run(); a long-lived one has this shape (a one-shot
 * worker does its work once and calls endLoop()):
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
 *
 * start(), running() and join() hide the toolkit's own: the toolkit clears
 * its thread handle from the worker when run() returns, so its running()
 * races with that write and its join() cannot release a worker that has
 * already ended. Here the handle stays with the object and the running
 * state is an atomic flag. The class that implements run() calls
 * joinWorker() in its own destructor, so that the worker has ended before
 * the object stops being that class; the destructor here stops and joins
 * too, for a worker that was never started or has already been joined.
 */
class WorkerThread : public FX::FXThread {
protected:
  FX::FXCondition* condition;           // Wakes the worker on a request or a stop (owned)
  std::atomic<bool> pending;            // A task is requested and not finished
  std::atomic<bool> alive;              // The worker is to keep running
private:
  FX::FXMutex wakeMutex;                // Guards the request counters and the wait
  FX::FXuint requested;                 // Requests made so far
  FX::FXuint served;                    // Requests the worker has taken up
  FX::FXThreadID worker;                // Thread started by start(), 0 when none or joined
  std::atomic<bool> active;             // From start() until run() has returned
private:
  static void execute(void* self);
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
protected:
  /// Create the worker, alive and with nothing pending; the thread is not started
  WorkerThread();

  /// Block until a task is requested or a stop is asked; false when the loop must end
  bool waitForTask();

  /// Mark the task taken by the last waitForTask() as done, unless another one was requested since
  void taskDone();

  /// Clear the alive flag when the loop ends
  void endLoop();

  /// Ask the loop to end and wait for the thread to end; does nothing when no thread was started
  void joinWorker();

  /// Sleep one polling interval (2 ms), after processing the window's events modally when non-null
  static void pollOnce(FX::FXWindow* window);
public:
  /// Start the thread, which calls run(); false when it could not be started
  FX::FXbool start(unsigned long stacksize = 0);

  /// True from start() until run() has returned
  FX::FXbool running() const { return active.load(); }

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

  /// Stop and join the thread, then delete the condition
  virtual ~WorkerThread();
};

#endif
