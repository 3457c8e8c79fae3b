// The shared threads and the groups of tasks given to them.
#include "text/work_pool.h"

#include <algorithm>
#include <utility>

namespace quillmere {

WorkPool& WorkPool::shared() {
  // Never destroyed: its threads wait until the process ends, and no thread is joined
  // while static objects go away.
  static WorkPool* const pool = new WorkPool(std::max(2u, std::thread::hardware_concurrency()) - 1);
  return *pool;
}

WorkPool::WorkPool(unsigned threads) {
  threads_.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this] { serve(); });
}

WorkPool::~WorkPool() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkPool::add(TaskGroup& group, std::function<void()>* tasks, std::size_t count) {
  if (count == 0) return;
  {
    const std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < count; ++i) {
      tasks_.push_back({&group, std::move(tasks[i])});
      ++group.unfinished_;  // after the push: a task that could not be added is not waited for
    }
  }
  if (count == 1) {
    work_.notify_one();
  } else {
    work_.notify_all();
  }
}

bool WorkPool::run_one(std::unique_lock<std::mutex>& lock, TaskGroup* group) {
  auto found = group ? std::find_if(tasks_.begin(), tasks_.end(),
                                    [group](const Task& t) { return t.group == group; })
                     : tasks_.begin();
  if (found == tasks_.end()) return false;
  Task task = std::move(*found);
  tasks_.erase(found);
  lock.unlock();
  std::exception_ptr failure;
  try {
    task.run();
  } catch (...) {
    failure = std::current_exception();
  }
  task.run = nullptr;  // what it holds goes before the group hears it is done
  lock.lock();
  if (failure && !task.group->failure_) task.group->failure_ = failure;
  // Only a group's last task is waited for: the others wake no one.
  if (--task.group->unfinished_ == 0) done_.notify_all();
  return true;
}

void WorkPool::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // ending, nothing left
    run_one(lock, nullptr);
  }
}

TaskGroup::~TaskGroup() { wait_all(); }

void TaskGroup::run(std::function<void()> task) { pool_.add(*this, &task, 1); }

void TaskGroup::run_all(std::vector<std::function<void()>>& tasks) {
  pool_.add(*this, tasks.data(), tasks.size());
  tasks.clear();
}

void TaskGroup::wait_all() {
  std::unique_lock lock(pool_.mutex_);
  while (unfinished_ != 0) {
    if (!pool_.run_one(lock, this)) pool_.done_.wait(lock, [this] { return unfinished_ == 0; });
  }
}

void TaskGroup::wait() {
  wait_all();
  std::exception_ptr failure;
  {
    const std::lock_guard lock(pool_.mutex_);
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quillmere
