// Several files at once for quillmere-batch.
#include "cli/parallel_conversion.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/file_io.h"
#include "engine/output_copy.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quillmere::cli {

// Registers each path and its output copy under the path's resolved folder; the first repeated
// name, repeated existing file or folder that cannot be resolved makes the answer false.
bool paths_are_independent(const std::vector<std::string>& paths) {
#ifdef _WIN32
  (void)paths;
  return false;
#else
  // A path and its output copy share a folder: the folder is resolved once (links and
  // all), and the names are compared within it. Links at the names themselves are caught
  // by the identities of the files that exist.
  std::map<std::string, std::string> resolved_folders;
  std::set<std::string> names;
  std::set<std::pair<dev_t, ino_t> > files;
  auto add = [&](const std::string& folder, std::string_view name, const std::string& path) {
    // An empty name (a path ending in '/'), "." or ".." is no file name, so such a path stops a
    // parallel run.
    if (name.empty() || name == "." || name == "..") return false;
    if (!names.insert(folder + "/" + std::string(name)).second) return false;
    struct stat st {};
    // A missing file is judged by name alone; an existing one must not be a file already seen, so
    // two links to one file count as the same path.
    return ::stat(path.c_str(), &st) != 0 || files.insert({st.st_dev, st.st_ino}).second;
  };
  for (const std::string& path : paths) {
    const size_t slash = path.rfind('/');
    // The folder text keeps its slash, so "/a" gives "/" rather than an empty folder; a bare "a"
    // lies in ".".
    const std::string folder_text = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    auto [entry, inserted] = resolved_folders.try_emplace(folder_text);
    if (inserted) {
      std::error_code ec;
      const auto folder =
          std::filesystem::weakly_canonical(std::filesystem::absolute(folder_text, ec), ec);
      if (ec) return false;
      entry->second = folder.string();
    }
    const std::string output = output_copy_path(path);
    // With no slash, npos + 1 wraps to 0 and the whole path is the name; the output copy is cut at
    // the same offset, so it is taken to share the path's folder text.
    const std::string_view name = std::string_view(path).substr(slash + 1);
    const std::string_view output_name = std::string_view(output).substr(slash + 1);
    if (!add(entry->second, name, path) || !add(entry->second, output_name, output)) return false;
  }
  return true;
#endif
}

RunSummary convert_in_parallel(const std::vector<std::string>& paths, const RuleSet& rules,
                               bool pattern_mode, const ConsoleLine& console, unsigned workers) {
  // One slot per path, filled by a worker and emptied by the printing loop below.
  struct Slot {
    FileOutcome outcome;
    std::vector<std::string> lines;
    bool done = false;
  };
  std::vector<Slot> slots(paths.size());
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;

  auto work = [&] {
    FileConverter converter(rules, pattern_mode);
    // Each index is claimed exactly once through the atomic counter, whatever the number of
    // workers.
    for (size_t i; (i = next.fetch_add(1)) < paths.size();) {
      // Lines and outcome are gathered outside the lock, so conversions never wait on each other.
      Slot slot;
      try {
        slot.outcome = converter.convert(
            paths[i], [&](const std::string& line) { slot.lines.push_back(line); });
      } catch (const std::exception& e) {  // only a failure to keep the console lines
        slot.outcome = {paths[i], FileResult::failed, e.what()};
        slot.lines.assign({"处理文件时出错: " + paths[i] + ", 错误: " + e.what()});
      }
      slot.done = true;
      std::lock_guard lock(mutex);
      slots[i] = std::move(slot);
      finished.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < workers; ++t) threads.emplace_back(work);

  RunSummary summary;
  summary.started = !paths.empty();
  // Waiting for slot i before slot i + 1 keeps the output in path order even when a later file
  // finishes first.
  for (size_t i = 0; i < paths.size(); ++i) {
    Slot slot;
    {
      std::unique_lock lock(mutex);
      finished.wait(lock, [&] { return slots[i].done; });
      slot = std::move(slots[i]);
    }
    for (const std::string& line : slot.lines) console(line);
    summary.files.push_back(std::move(slot.outcome));
  }
  for (std::thread& thread : threads) thread.join();
  return summary;
}

}  // namespace quillmere::cli
