// The conversion run over a list of paths: one file after the other, or several at once
// when their order cannot matter.
#include "engine/conversion_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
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

// The bytes of the whole run: each file counts with the size it had when the run started
// (a path that is no file with none). Workers add as their files get on; the thread that
// called convert_files tells the observer, each time the whole has moved by a thousandth.
class RunBytes {
 public:
  explicit RunBytes(const std::vector<std::string>& paths) : sizes_(paths.size()) {
    for (size_t i = 0; i < paths.size(); ++i) {
      std::error_code ec;
      const std::uintmax_t size = std::filesystem::file_size(native_path(paths[i]), ec);
      sizes_[i] = ec ? 0 : static_cast<std::uint64_t>(size);
      total_ += sizes_[i];
    }
  }
  std::uint64_t size(size_t i) const { return sizes_[i]; }
  void add(std::uint64_t bytes) { done_.fetch_add(bytes, std::memory_order_relaxed); }
  // On the calling thread only.
  void tell(RunObserver& observer) {
    const std::uint64_t done = std::min(done_.load(std::memory_order_relaxed), total_);
    const std::uint64_t step = total_ == 0 ? 1000 : done * 1000 / total_;
    if (step == told_step_) return;
    told_step_ = step;
    observer.run_progress(done, total_);
  }

 private:
  std::vector<std::uint64_t> sizes_;
  std::uint64_t total_ = 0;
  std::atomic<std::uint64_t> done_{0};
  std::uint64_t told_step_ = 0;
};

// One file's share of the run's bytes as it gets on: never back (an encoding that fails
// part-way starts the file again), all of it once the file has ended.
class FileBytes {
 public:
  FileBytes(RunBytes& bytes, size_t index) : bytes_(bytes), size_(bytes.size(index)) {}
  void reached(double fraction) {
    const auto now =
        static_cast<std::uint64_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(size_));
    if (now > counted_) {
      bytes_.add(now - counted_);
      counted_ = now;
    }
  }
  void ended() { reached(1.0); }

 private:
  RunBytes& bytes_;
  std::uint64_t size_;
  std::uint64_t counted_ = 0;
};

// A file converted beside others: its bytes count, and nothing gives it up.
class CountedFile : public FileWatch {
 public:
  explicit CountedFile(FileBytes& bytes) : bytes_(bytes) {}
  bool progress(double fraction) override {
    bytes_.reached(fraction);
    return true;
  }

 private:
  FileBytes& bytes_;
};

// The file in progress as the observer hears of it: its progress in steps of a thousandth,
// the run's bytes, its texts when wanted, and in a dry run a stop that gives it up.
class ObservedFile : public FileWatch {
 public:
  ObservedFile(RunObserver& observer, const ConversionOptions& options, size_t index,
               RunBytes& run_bytes, FileBytes& bytes)
      : observer_(observer),
        options_(options),
        index_(index),
        texts_(observer.wants_texts()),
        run_bytes_(run_bytes),
        bytes_(bytes) {}

  bool progress(double fraction) override {
    const int step = static_cast<int>(fraction * 1000);
    if (step != last_step_) {
      last_step_ = step;
      observer_.file_progress(index_, step / 1000.0);
      bytes_.reached(fraction);
      run_bytes_.tell(observer_);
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
  RunBytes& run_bytes_;
  FileBytes& bytes_;
  int last_step_ = 0;
};

// How often the calling thread looks at the run's bytes while several files convert at once.
constexpr std::chrono::milliseconds kProgressInterval{50};

void one_after_the_other(const std::vector<std::string>& paths, CopyPlan& plan,
                         const RuleSet& rules, const ConversionOptions& options,
                         RunObserver& observer, RunBytes& run_bytes, RunSummary& summary) {
  FileConverter converter(rules, options);
  for (size_t i = 0; i < paths.size(); ++i) {
    if (stop_requested(options)) {
      summary.stopped = true;
      return;
    }
    observer.file_started(i, paths[i]);
    FileBytes bytes(run_bytes, i);
    ObservedFile watch(observer, options, i, run_bytes, bytes);
    std::optional<FileOutcome> outcome = convert_one(converter, paths, plan, i, &watch);
    if (!outcome) {  // given up by the stop
      summary.stopped = true;
      return;
    }
    bytes.ended();
    run_bytes.tell(observer);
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
                     RunObserver& observer, RunBytes& run_bytes, RunSummary& summary) {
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
      // Nothing gives a file up here: there is always an outcome.
      FileBytes bytes(run_bytes, i);
      CountedFile watch(bytes);
      std::optional<FileOutcome> outcome = convert_one(converter, paths, plan, i, &watch);
      bytes.ended();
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
    // Now and then, while path i is still on its way, the bytes the workers got through.
    for (;;) {
      {
        std::unique_lock lock(mutex);
        const bool ready = finished.wait_for(lock, kProgressInterval, [&] {
          return slots[i].has_value() || (idle_workers == workers && i >= next.load());
        });
        if (ready && !slots[i]) {
          summary.stopped = true;
          return;
        }
        if (ready) break;
      }
      run_bytes.tell(observer);
    }
    run_bytes.tell(observer);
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
  RunBytes run_bytes(paths);
  const unsigned workers =
      static_cast<unsigned>(std::min<size_t>(options.workers, paths.size()));
  if (workers > 1 && paths.size() >= 4 && !plan.copy_names_shared() && !observer.wants_texts() &&
      paths_are_independent(paths, plan.copies())) {
    several_at_once(paths, plan, rules, options, workers, observer, run_bytes, summary);
  } else {
    one_after_the_other(paths, plan, rules, options, observer, run_bytes, summary);
  }
  return summary;
}

}  // namespace quillmere
