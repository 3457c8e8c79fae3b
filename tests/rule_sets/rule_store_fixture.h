// A rule store over a fake window, with a temporary folder as the working directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <csignal>
#endif

#include "fake_rule_window.h"
#include "rule_sets/rule_file_forms.h"
#include "rule_sets/rule_store.h"
#include "support/temp_dir.h"

namespace quillmere::testing {

class RuleStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
  FakeRuleWindow window;
  RuleStore store{window.callbacks()};

  void start_up() {
    store.initialize_config();
    store.load_initial_rules();
    store.load_last_imported_rules();
  }

  void write_record(const std::string& path) {
    write_bytes("last_config.json", last_import_record_form(path));
  }

  // Names in the working folder, to see that no temporary file stays behind.
  std::set<std::string> folder_names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  std::string absolute(const std::string& name) const { return (dir.path() / name).string(); }
};

// Makes every file write beyond `bytes` fail (with EFBIG) while it lives; permission bits
// do not stop root, this does. Not available on Windows.
class FileSizeLimit {
 public:
#ifndef _WIN32
  static constexpr bool available = true;
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  bool active() const {
    return active_;
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
  bool active_ = false;
#else
  static constexpr bool available = false;
  explicit FileSizeLimit(unsigned long) {}
  bool active() const {
    return false;
  }
#endif
};

#define SKIP_UNLESS_ACTIVE(limit)                                            \
  if (!(limit).active())                                                     \
  GTEST_SKIP() << "cannot make file writes fail here (no file size limit); " \
                  "permission bits do not stop the root user"

}  // namespace quillmere::testing
