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

#include "fs/file_io.h"
#include "fake_rule_window.h"
#include "rule_sets/rule_file_forms.h"
#include "rule_sets/rule_rows.h"
#include "app/rule_list/rule_store.h"
#include "support/temp_dir.h"

namespace quillmere::testing {

class RuleStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
  FakeRuleWindow window;
  RuleStore store{window.model, window.shell()};

  void start_up() {
    store.remove_leftover_temporary_files();
    store.initialize_config();
    store.load_initial_rules();
    store.load_last_imported_rules();
  }

  // File access by UTF-8 path texts, as the store itself does it (non-ASCII names too).
  static void put_file(const std::string& path, std::string_view bytes) {
    write_file_bytes(path, bytes);
  }
  static std::string file_bytes(const std::string& path) { return read_file_bytes(path); }
  static void make_folder(const std::string& path) {
    std::filesystem::create_directory(native_path(path));
  }

  void write_record(const std::string& path) {
    put_file("last_config.json", last_import_record_form(path));
  }

  // Names in the working folder, to see that no temporary file stays behind.
  std::set<std::string> folder_names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  // A name in the temporary folder as a UTF-8 path text.
  std::string absolute(const std::string& name) const { return utf8_text(dir.path()) + "/" + name; }
  // Where a file named relative to the working directory is, as messages name it.
  static std::string in_working_folder(const std::string& name) {
    return utf8_text((std::filesystem::current_path() / native_path(name)).lexically_normal());
  }
  static std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }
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
