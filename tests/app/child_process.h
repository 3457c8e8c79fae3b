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

// An Xvfb server of its own. Tk keeps its connection to a display open for as long as
// the process runs, so the server must outlive every window made on it: it is started on
// first use and ended only when the process exits.
class PrivateDisplay {
 public:
  // The process's private server, 1280 by 1024. Throws std::runtime_error.
  static PrivateDisplay& shared();
  // A server of its own for each resolution asked for, 1920 by 1080 at `dpi` dots per
  // inch. Throws std::runtime_error.
  static PrivateDisplay& at_dpi(int dpi);

  const std::string& name() const { return name_; }

 private:
  // dpi 0: the server's default resolution.
  PrivateDisplay(int width, int height, int dpi = 0);

  std::optional<ChildProcess> server_;
  std::string name_;
};

// Makes the display the one of this process (and so of its children) while it lives.
class ScopedDisplay {
 public:
  explicit ScopedDisplay(const std::string& name);
  ~ScopedDisplay();
  ScopedDisplay(const ScopedDisplay&) = delete;
  ScopedDisplay& operator=(const ScopedDisplay&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace quillmere::testing
