// The conversion run over a list of paths: one file after the other, or several at once
// when their order cannot matter.
#include "engine/conversion_run.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/file_converter.h"
#include "engine/file_io.h"
#include "engine/output_copy.h"

namespace quillmere {

namespace {

// Where each path's copy goes, and the sources that may not make theirs because an earlier
// source of the run makes the same one.
struct CopyPlan {
  std::vector<std::string> copies;
  std::vector<std::optional<Failure>> clashes;
  bool any_clash = false;
};

bool same_source(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  const auto lexical = [&](const std::string& p) {
    return std::filesystem::absolute(native_path(p), ec).lexically_normal();
  };
  if (lexical(a) == lexical(b) && !ec) return true;
  return std::filesystem::equivalent(native_path(a), native_path(b), ec) && !ec;
}

// Copies compared by name; names that differ only in ASCII case are one file on Windows.
std::string copy_key(const std::string& copy) {
#ifdef _WIN32
  std::string key = std::filesystem::absolute(native_path(copy)).lexically_normal().string();
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
#else
  std::error_code ec;
  return std::filesystem::absolute(native_path(copy), ec).lexically_normal().string();
#endif
}

CopyPlan plan_copies(const std::vector<std::string>& paths, const ConversionOptions& options) {
  CopyPlan plan;
  plan.copies.reserve(paths.size());
  plan.clashes.resize(paths.size());
  for (const std::string& path : paths) {
    plan.copies.push_back(options.output_folder ? output_copy_path_in(*options.output_folder, path)
                                                : output_copy_path(path));
  }
  if (!options.output_folder) return plan;
  std::map<std::string, size_t> first_with_copy;
  for (size_t i = 0; i < paths.size(); ++i) {
    const auto [first, inserted] = first_with_copy.try_emplace(copy_key(plan.copies[i]), i);
    if (inserted || same_source(paths[first->second], paths[i])) continue;
    plan.clashes[i] = Failure{FailureKind::copy_name_clash, paths[first->second], plan.copies[i], 0};
    plan.any_clash = true;
  }
  return plan;
}

FileOutcome convert_one(FileConverter& converter, const std::vector<std::string>& paths,
                        const CopyPlan& plan, size_t i) {
  if (plan.clashes[i]) return {paths[i], FileResult::failed, plan.clashes[i]};
  return converter.convert(paths[i], plan.copies[i]);
}

void one_after_the_other(const std::vector<std::string>& paths, const CopyPlan& plan,
                         const RuleSet& rules, const ConversionOptions& options,
                         RunObserver& observer, RunSummary& summary) {
  FileConverter converter(rules, options);
  for (size_t i = 0; i < paths.size(); ++i) {
    observer.file_started(i, paths[i]);
    summary.files.push_back(convert_one(converter, paths, plan, i));
    observer.file_finished(i, summary.files.back());
    observer.progress(i + 1, paths.size());
  }
}

// Workers take the next path in turn; the calling thread hands the outcomes to the
// observer in path order as they become ready.
void several_at_once(const std::vector<std::string>& paths, const CopyPlan& plan,
                     const RuleSet& rules, const ConversionOptions& options, unsigned workers,
                     RunObserver& observer, RunSummary& summary) {
  std::vector<std::optional<FileOutcome>> slots(paths.size());
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;

  auto work = [&] {
    FileConverter converter(rules, options);
    for (size_t i; (i = next.fetch_add(1)) < paths.size();) {
      FileOutcome outcome = convert_one(converter, paths, plan, i);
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
  const CopyPlan plan = plan_copies(paths, options);
  const unsigned workers =
      static_cast<unsigned>(std::min<size_t>(options.workers, paths.size()));
  if (workers > 1 && paths.size() >= 4 && !plan.any_clash &&
      paths_are_independent(paths, plan.copies)) {
    several_at_once(paths, plan, rules, options, workers, observer, summary);
  } else {
    one_after_the_other(paths, plan, rules, options, observer, summary);
  }
  return summary;
}

}  // namespace quillmere
