// The conversion run over a list of paths: one file after the other, or several at once
// when their order cannot matter.
#include "engine/conversion_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/copy_plan.h"
#include "engine/file_converter.h"
#include "engine/pattern_replace.h"
#include "fs/file_io.h"

namespace quillmere {

namespace {

bool stop_requested(const ConversionOptions& options) {
  return options.stop && options.stop->load();
}

// The checks of the copy's place come after the one for the path's existence, as a file
// that is not there is only ever reported missing.
// The outcome of path i; nothing when `watch` gave the file up.
std::optional<FileOutcome> convert_one(FileConverter& converter,
                                       const std::vector<std::string>& paths,
                                       const CopyPlan& plan, size_t i, FileWatch* watch = nullptr) {
  if (plan.may_refuse(i)) {
    if (!path_exists(paths[i])) return FileOutcome{paths[i], FileResult::missing};
    if (auto refusal = plan.refusal(i))
      return FileOutcome{paths[i], FileResult::failed, std::move(refusal)};
  }
  return converter.convert(paths[i], plan.copies()[i], watch);
}

// The file in progress as the observer hears of it: its progress in steps of a thousandth,
// its texts when wanted, and in a dry run a stop that gives it up.
class ObservedFile : public FileWatch {
 public:
  ObservedFile(RunObserver& observer, const ConversionOptions& options, size_t index)
      : observer_(observer), options_(options), index_(index), texts_(observer.wants_texts()) {}

  bool progress(double fraction) override {
    const int step = static_cast<int>(fraction * 1000);
    if (step != last_step_) {
      last_step_ = step;
      observer_.file_progress(index_, step / 1000.0);
    }
    return options_.write_copies || !stop_requested(options_);
  }
  bool wants_texts() const override { return texts_; }
  void texts(std::string_view before, std::string_view after) override {
    observer_.file_texts(index_, before, after);
  }

 private:
  RunObserver& observer_;
  const ConversionOptions& options_;
  size_t index_;
  bool texts_;
  int last_step_ = 0;
};

void one_after_the_other(const std::vector<std::string>& paths, CopyPlan& plan,
                         const RuleSet& rules, const ConversionOptions& options,
                         RunObserver& observer, RunSummary& summary) {
  FileConverter converter(rules, options);
  for (size_t i = 0; i < paths.size(); ++i) {
    if (stop_requested(options)) {
      summary.stopped = true;
      return;
    }
    observer.file_started(i, paths[i]);
    ObservedFile watch(observer, options, i);
    std::optional<FileOutcome> outcome = convert_one(converter, paths, plan, i, &watch);
    if (!outcome) {  // given up by the stop
      summary.stopped = true;
      return;
    }
    summary.files.push_back(std::move(*outcome));
    plan.file_ended(i, summary.files.back());
    observer.file_finished(i, summary.files.back());
    observer.progress(i + 1, paths.size());
  }
}

// Workers take the next path in turn; the calling thread hands the outcomes to the
// observer in path order as they become ready. No two paths share a copy name here, so no
// file's outcome depends on another's.
void several_at_once(const std::vector<std::string>& paths, const CopyPlan& plan,
                     const RuleSet& rules, const ConversionOptions& options, unsigned workers,
                     RunObserver& observer, RunSummary& summary) {
  std::vector<std::optional<FileOutcome>> slots(paths.size());
  std::atomic<size_t> next{0};
  size_t idle_workers = 0;  // under mutex: workers that took their last path
  std::mutex mutex;
  std::condition_variable finished;

  // A stop is looked at before a path is taken, so the paths taken are always the first
  // ones of the list.
  auto work = [&] {
    FileConverter converter(rules, options);
    for (size_t i; !stop_requested(options) && (i = next.fetch_add(1)) < paths.size();) {
      // Without a watch nothing gives a file up: there is always an outcome.
      std::optional<FileOutcome> outcome = convert_one(converter, paths, plan, i);
      std::lock_guard lock(mutex);
      slots[i] = std::move(outcome);
      finished.notify_all();
    }
    std::lock_guard lock(mutex);
    ++idle_workers;
    finished.notify_all();
  };
  std::vector<std::jthread> threads;
  threads.reserve(workers);
  for (unsigned t = 0; t < workers; ++t) threads.emplace_back(work);

  for (size_t i = 0; i < paths.size(); ++i) {
    {
      std::unique_lock lock(mutex);
      finished.wait(lock, [&] {
        return slots[i].has_value() || (idle_workers == workers && i >= next.load());
      });
      if (!slots[i]) {
        summary.stopped = true;
        return;
      }
    }
    observer.file_started(i, paths[i]);
    summary.files.push_back(std::move(*slots[i]));
    observer.file_finished(i, summary.files.back());
    observer.progress(i + 1, paths.size());
  }
}

}  // namespace

unsigned ConversionOptions::workers_for_many_files() {
  return std::min(std::max(1u, std::thread::hardware_concurrency()), 6u);
}

std::size_t FileOutcome::replacements() const {
  std::size_t total = 0;
  for (std::size_t n : replacements_by_rule) total += n;
  return total;
}

std::size_t RunSummary::replacements() const {
  std::size_t total = 0;
  for (const FileOutcome& file : files) total += file.replacements();
  return total;
}

std::size_t RunSummary::count(FileResult r) const {
  return static_cast<std::size_t>(std::count_if(
      files.begin(), files.end(), [r](const FileOutcome& f) { return f.result == r; }));
}

unsigned converters_within_pattern_memory(const RuleSet& rules, const ConversionOptions& options,
                                          std::size_t limit, std::size_t* needed) {
  const std::size_t compiled = compiled_patterns_estimate(rules, options.mode);
  if (needed) *needed = compiled;
  if (compiled == 0) return std::max(1u, options.workers);
  if (compiled > limit) return 0;
  return static_cast<unsigned>(
      std::clamp<std::size_t>(limit / compiled, 1, std::max(1u, options.workers)));
}

RunSummary convert_files(const std::vector<std::string>& paths, const RuleSet& rules,
                         const ConversionOptions& options, RunObserver& observer) {
  RunSummary summary;
  summary.files.reserve(paths.size());
  CopyPlan plan(paths, options);
  const unsigned workers =
      static_cast<unsigned>(std::min<size_t>(options.workers, paths.size()));
  if (workers > 1 && paths.size() >= 4 && !plan.copy_names_shared() && !observer.wants_texts() &&
      paths_are_independent(paths, plan.copies())) {
    several_at_once(paths, plan, rules, options, workers, observer, summary);
  } else {
    one_after_the_other(paths, plan, rules, options, observer, summary);
  }
  return summary;
}

}  // namespace quillmere
