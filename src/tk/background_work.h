// Work on a thread of its own whose results come back to the toolkit's thread.
//
// Tcl and Tk may only be used on the thread that made the interpreter. The work posts
// what it has to say as callables; these run on the toolkit's thread, in the order they
// were posted, while its event loop goes on (the window repaints and takes input).
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tk/interpreter.h"

namespace quillmere::tk {

class BackgroundWork {
 public:
  // The work's side: post results, see whether it is asked to stop.
  class Channel {
   public:
    // Thread-safe. `on_main` runs on the toolkit's thread.
    void post(std::function<void()> on_main);
    bool stop_requested() const noexcept { return stop_.load(); }
    const std::atomic<bool>& stop_flag() const noexcept { return stop_; }

   private:
    friend class BackgroundWork;
    std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    std::atomic<bool> stop_{false};
    bool done_ = false;  // under mutex_
  };

  explicit BackgroundWork(Interpreter& interp);
  // Asks the work to stop and waits for it; what it posted and did not run yet is dropped.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Starts `work` on a new thread (only when not busy). What it posts runs on the toolkit's
  // thread; `finished` runs there after all of that, once the work has returned. A failure
  // thrown out of the work, or out of a posted callable, goes to the interpreter's
  // background error sink.
  void start(std::function<void(Channel&)> work, std::function<void()> finished);
  // Started, and `finished` has not run yet.
  bool busy() const noexcept { return channel_ != nullptr; }
  // The work is asked to stop; whether and when it does is up to the work.
  void request_stop() noexcept;
  bool stop_requested() const noexcept { return channel_ && channel_->stop_requested(); }

 private:
  static void on_timer(void* self) noexcept;
  void deliver() noexcept;
  void arm_timer();

  Interpreter& interp_;
  std::shared_ptr<Channel> channel_;
  std::function<void()> finished_;
  std::thread thread_;
  void* timer_ = nullptr;  // the Tcl timer handler while busy
};

}  // namespace quillmere::tk
