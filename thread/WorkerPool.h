#ifndef SELVAR_WORKERPOOL_H
#define SELVAR_WORKERPOOL_H

#include <fox-1.6/fx.h>

#include <atomic>
#include <functional>
#include <vector>

/*
 * Items 0 .. count-1 handed out in order, one at a time, to the workers
 * that take them: threads started by start() and, through help(), the
 * calling thread. A system that refuses threads leaves the work to help().
 * Items finish out of order; InOrder hands their results on in order.
 */
class WorkerPool {
public:
  /// The work on one item, by worker number worker (below started() + 1);
  /// false leaves the items not yet taken undone
  typedef std::function<bool(size_t item, FX::FXint worker)> Work;
private:
  Work work;
  size_t count;
  std::atomic<size_t> next{0};
  std::atomic<bool> ended{false};
  std::vector<FX::FXThreadID> threads;
  bool joined = false;
  struct Worker {
    WorkerPool* pool;
    FX::FXint number;
  };
  std::vector<Worker> workers;
  static std::atomic<FX::FXint> startLimit;
private:
  static void execute(void* worker);
  void takeItems(FX::FXint number);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
public:
  /// A pool handing the items below count to work; no thread is started yet
  WorkerPool(size_t count, const Work& work);

  /// Wait for the workers still running
  ~WorkerPool();

  /// Start up to most workers (called once); the number that started
  FX::FXint start(FX::FXint most);

  /// Take items on the calling thread, as worker number started(), until none is left
  void help();

  /// Wait for the started workers to end
  void join();

  /// Number of workers start() started
  FX::FXint started() const { return static_cast<FX::FXint>(threads.size()); }

  /// Run work over count items on up to most workers and the calling thread, then wait for them
  static void run(size_t count, FX::FXint most, const Work& work);

  /// Let at most limit more threads start in this process (negative: no limit), for tests
  /// that show what happens when the system refuses threads
  static void limitStarts(FX::FXint limit);
};

#endif
