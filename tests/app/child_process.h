// Test support for the real drag: child processes started from an argument vector, and a
// private X server for the duration of a test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::testing {

// A child process; it is ended (SIGTERM) and reaped when the object goes, unless it has
// exited before.
class ChildProcess {
 public:
  // Starts argv[0], found on PATH, with these arguments; pass_fd_as_3 becomes the child's
  // descriptor 3, and a quiet child writes its standard error nowhere. Throws
  // std::runtime_error.
  explicit ChildProcess(const std::vector<std::string>& argv, int pass_fd_as_3 = -1,
                        bool quiet = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The exit status once the process has ended, without waiting.
  std::optional<int> exit_status();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// An Xvfb server of its own, made the display of this process (and so of its children)
// while the object lives.
class PrivateDisplay {
 public:
  PrivateDisplay(int width, int height);  // throws std::runtime_error
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  const std::string& name() const { return name_; }

 private:
  std::optional<ChildProcess> server_;
  std::string name_;
  std::optional<std::string> previous_display_;
};

}  // namespace quillmere::testing
