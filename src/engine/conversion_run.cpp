// The conversion run over a list of paths: one file after the other, or several at once
// when their order cannot matter.
#include "engine/conversion_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/file_converter.h"

namespace quillmere {

namespace {

void one_after_the_other(const std::vector<std::string>& paths, const RuleSet& rules,
                         const ConversionOptions& options, RunObserver& observer,
                         RunSummary& summary) {
  FileConverter converter(rules, options);
  for (size_t i = 0; i < paths.size(); ++i) {
    observer.file_started(i, paths[i]);
    summary.files.push_back(converter.convert(paths[i]));
    observer.file_finished(i, summary.files.back());
    observer.progress(i + 1, paths.size());
  }
}

// Workers take the next path in turn; the calling thread hands the outcomes to the
// observer in path order as they become ready.
void several_at_once(const std::vector<std::string>& paths, const RuleSet& rules,
                     const ConversionOptions& options, unsigned workers, RunObserver& observer,
                     RunSummary& summary) {
  std::vector<std::optional<FileOutcome>> slots(paths.size());
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;

  auto work = [&] {
    FileConverter converter(rules, options);
    for (size_t i; (i = next.fetch_add(1)) < paths.size();) {
      FileOutcome outcome = converter.convert(paths[i]);
      std::lock_guard lock(mutex);
      slots[i] = std::move(outcome);
      finished.notify_all();
    }
  };
  std::vector<std::jthread> threads;
  threads.reserve(workers);
  for (unsigned t = 0; t < workers; ++t) threads.emplace_back(work);

  for (size_t i = 0; i < paths.size(); ++i) {
    observer.file_started(i, paths[i]);
    {
      std::unique_lock lock(mutex);
      finished.wait(lock, [&] { return slots[i].has_value(); });
      summary.files.push_back(std::move(*slots[i]));
    }
    observer.file_finished(i, summary.files.back());
    observer.progress(i + 1, paths.size());
  }
}

}  // namespace

std::size_t RunSummary::count(FileResult r) const {
  return static_cast<std::size_t>(std::count_if(
      files.begin(), files.end(), [r](const FileOutcome& f) { return f.result == r; }));
}

RunSummary convert_files(const std::vector<std::string>& paths, const RuleSet& rules,
                         const ConversionOptions& options, RunObserver& observer) {
  RunSummary summary;
  summary.files.reserve(paths.size());
  const unsigned workers =
      static_cast<unsigned>(std::min<size_t>(options.workers, paths.size()));
  if (workers > 1 && paths.size() >= 4 && paths_are_independent(paths)) {
    several_at_once(paths, rules, options, workers, observer, summary);
  } else {
    one_after_the_other(paths, rules, options, observer, summary);
  }
  return summary;
}

}  // namespace quillmere
