// Work on a thread of its own whose results come back to the toolkit's thread.
#include "tk/background_work.h"

#include <tcl.h>

#include <exception>
#include <utility>

namespace quillmere::tk {

namespace {

// How often the toolkit's thread looks for what the work posted, in milliseconds, while
// work goes on: often enough that the end of a run of many small files is seen at once
// (a run of 2000 small files takes some 60 ms, and a look every 10 ms made it a tenth
// longer on average), and still a small cost: only while work goes on.
constexpr int kPollInterval = 2;

}  // namespace

void BackgroundWork::Channel::post(std::function<void()> on_main) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(on_main));
}

BackgroundWork::BackgroundWork(Interpreter& interp) : interp_(interp) {}

BackgroundWork::~BackgroundWork() {
  if (channel_) channel_->stop_.store(true);
  if (thread_.joinable()) thread_.join();
  if (timer_) Tcl_DeleteTimerHandler(static_cast<Tcl_TimerToken>(timer_));
}

void BackgroundWork::start(std::function<void(Channel&)> work, std::function<void()> finished) {
  if (busy()) return;
  if (thread_.joinable()) thread_.join();  // an earlier work, long done
  auto channel = std::make_shared<Channel>();
  thread_ = std::thread([this, channel, work = std::move(work)] {
    try {
      work(*channel);
    } catch (const std::exception& e) {
      std::string what = e.what();
      channel->post([this, what] { interp_.report_background_error(what); });
    } catch (...) {
      channel->post([this] { interp_.report_background_error("background work failed"); });
    }
    std::lock_guard lock(channel->mutex_);
    channel->done_ = true;
  });
  channel_ = std::move(channel);
  finished_ = std::move(finished);
  arm_timer();
}

void BackgroundWork::request_stop() noexcept {
  if (channel_) channel_->stop_.store(true);
}

void BackgroundWork::arm_timer() {
  timer_ = Tcl_CreateTimerHandler(kPollInterval, &BackgroundWork::on_timer, this);
}

void BackgroundWork::on_timer(void* self) noexcept {
  static_cast<BackgroundWork*>(self)->deliver();
}

void BackgroundWork::deliver() noexcept {
  timer_ = nullptr;
  std::shared_ptr<Channel> channel = channel_;
  if (!channel) return;
  std::deque<std::function<void()>> posted;
  bool done = false;
  {
    std::lock_guard lock(channel->mutex_);
    posted.swap(channel->posted_);
    done = channel->done_;
  }
  for (auto& on_main : posted) {
    try {
      on_main();
    } catch (const std::exception& e) {
      interp_.report_background_error(e.what());
    } catch (...) {
      interp_.report_background_error("a background result failed");
    }
    if (channel_ != channel) return;  // the object is being taken down or restarted
  }
  if (!done) {
    arm_timer();
    return;
  }
  if (thread_.joinable()) thread_.join();
  channel_.reset();
  std::function<void()> finished = std::move(finished_);
  finished_ = nullptr;
  if (!finished) return;
  try {
    finished();
  } catch (const std::exception& e) {
    interp_.report_background_error(e.what());
  } catch (...) {
    interp_.report_background_error("finishing background work failed");
  }
}

}  // namespace quillmere::tk
