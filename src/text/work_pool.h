// Threads shared by every conversion of the process, for work on the stretches of a big
// file: the file's own thread hands out the stretches, helps with them while it waits, and
// puts the results together in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillmere {

class TaskGroup;

class WorkPool {
 public:
  // One thread fewer than the processor has cores (the caller is the last one), at least
  // one; made at the first use.
  static WorkPool& shared();

  explicit WorkPool(unsigned threads);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // How many threads take part in a group's work: the pool's and the waiting caller.
  unsigned workers() const { return static_cast<unsigned>(threads_.size()) + 1; }

 private:
  friend class TaskGroup;
  struct Task {
    TaskGroup* group;
    std::function<void()> run;
  };
  // Adds the tasks of one group and wakes the threads for them with one call.
  void add(TaskGroup& group, std::function<void()>* tasks, std::size_t count);
  // Runs one waiting task of `group` (any group when null) on the calling thread; false
  // when none waits.
  bool run_one(std::unique_lock<std::mutex>& lock, TaskGroup* group);
  void serve();

  std::mutex mutex_;
  std::condition_variable work_;  // a task was added, or the pool ends
  std::condition_variable done_;  // the last task of a group finished
  std::deque<Task> tasks_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

// Tasks given to a pool that are waited for together. The first exception a task throws
// comes out of wait(); a group destroyed before wait() still waits for its tasks, so that
// none outlives what it works on.
class TaskGroup {
 public:
  explicit TaskGroup(WorkPool& pool) : pool_(pool) {}
  ~TaskGroup();
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;

  void run(std::function<void()> task);
  // Several tasks at once: the pool's threads are woken for them together, which costs the
  // caller less than waking one for each.
  void run_all(std::vector<std::function<void()>>& tasks);
  // Returns once every task given so far is done, having run waiting ones meanwhile.
  void wait();

 private:
  friend class WorkPool;
  void wait_all();

  WorkPool& pool_;
  std::size_t unfinished_ = 0;  // under the pool's mutex
  std::exception_ptr failure_;  // the first, under the pool's mutex
};

}  // namespace quillmere
