// Child processes and private X servers for the tests that need a display of their own.
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

// The child gets this process's environment, including any DISPLAY set by ScopedDisplay.
extern char** environ;

namespace quillmere::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, int pass_fd_as_3, bool quiet) {
  std::vector<char*> words;
  // posix_spawnp takes char* const[]; the strings of argv outlive the call, and the null entry
  // ends the vector.
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Xvfb is started with -displayfd 3, so the pipe's write end must arrive as descriptor 3.
  if (pass_fd_as_3 >= 0) posix_spawn_file_actions_adddup2(&actions, pass_fd_as_3, 3);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // posix_spawnp returns an error number instead of setting errno, hence strerror(error).
  const int error = posix_spawnp(&pid_, words[0], &actions, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " + argv.at(0) + ": " + std::strerror(error));
  }
}

ChildProcess::~ChildProcess() {
  // A set status_ means the child was already reaped by exit_status, so it is neither signalled
  // nor waited for again.
  if (status_) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::optional<int> ChildProcess::exit_status() {
  if (!status_) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, so status_ stays empty. A child ended
    // by SIGTERM (15) reports 143.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  return status_;
}

PrivateDisplay::PrivateDisplay(int width, int height, int dpi) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> argv{"Xvfb", "-displayfd", "3", "-screen", "0", screen,
                                "-nolisten", "tcp"};
  if (dpi != 0) {
    argv.push_back("-dpi");
    argv.push_back(std::to_string(dpi));
  }
  try {
    // If the spawn throws, both pipe ends are closed before the exception goes on.
    server_.emplace(argv, pipe_fds[1], /*quiet=*/true);
  } catch (...) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    throw;
  }
  // The parent closes its own write end, so read sees end of file if the server exits without
  // writing.
  close(pipe_fds[1]);
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd ready{pipe_fds[0], POLLIN, 0};
  // Bytes are read one at a time, each within a 10-second poll, until a newline, end of file or
  // timeout: "99\n" gives the name ":99".
  while (poll(&ready, 1, 10000) == 1) {
    char c = 0;
    if (read(pipe_fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(pipe_fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + number;
}

PrivateDisplay& PrivateDisplay::shared() {
  // A function-local static: the server starts on the first call and ends only when the process
  // exits.
  static PrivateDisplay display(1280, 1024);
  return display;
}

PrivateDisplay& PrivateDisplay::at_dpi(int dpi) {
  // Entries are never erased, so each server lives until process exit, and a second request for
  // the same dpi returns the same server.
  static std::map<int, std::unique_ptr<PrivateDisplay>> displays;
  std::unique_ptr<PrivateDisplay>& display = displays[dpi];
  if (!display) display.reset(new PrivateDisplay(1920, 1080, dpi));
  return *display;
}

ScopedDisplay::ScopedDisplay(const std::string& name) {
  // The old DISPLAY, if any, is kept so the destructor can restore it, or unset DISPLAY when there
  // was none.
  if (const char* display = std::getenv("DISPLAY")) previous_ = display;
  setenv("DISPLAY", name.c_str(), 1);
}

ScopedDisplay::~ScopedDisplay() {
  if (previous_) {
    setenv("DISPLAY", previous_->c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace quillmere::testing
