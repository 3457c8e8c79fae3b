// Opening addresses and folders on Linux: xdg-open, started without waiting for it.
#ifndef _WIN32

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "desktop/desktop.h"
#include "messages/system_error_text.h"

extern char** environ;

namespace quillmere::desktop {

namespace {

// Runs in the intermediate child: starts xdg-open in a session of its own and reports
// through the exit status whether that worked (0, or the error number).
[[noreturn]] void spawn_handler_and_exit(char* argument) noexcept {
  char program[] = "xdg-open";
  char* argv[] = {program, argument, nullptr};
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) _exit(ENOMEM);
  sigset_t no_signals;
  sigemptyset(&no_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  short flags = POSIX_SPAWN_SETSIGMASK;
#ifdef POSIX_SPAWN_SETSID
  flags |= POSIX_SPAWN_SETSID;  // not ended with the terminal the program was started from
#endif
  posix_spawnattr_setflags(&attributes, flags);
  pid_t handler = 0;
  const int result = posix_spawnp(&handler, program, nullptr, &attributes, argv, environ);
  _exit(result);
}

std::runtime_error cannot_start(int error) {
  return std::runtime_error("无法启动 xdg-open: " + c_library_error_text(error));
}

}  // namespace

void open_with_default_handler(const std::string& target) {
  if (target.empty()) throw std::runtime_error("没有要打开的地址");
  // xdg-open would take a leading hyphen for an option of its own.
  std::string argument = target.starts_with('-') ? "./" + target : target;

  // A short-lived intermediate child starts the handler and exits at once, so the
  // handler is adopted by init and never lingers here as a zombie.
  const pid_t middle = fork();
  if (middle < 0) throw cannot_start(errno);
  if (middle == 0) spawn_handler_and_exit(argument.data());

  int status = 0;
  while (waitpid(middle, &status, 0) < 0) {
    if (errno == EINTR) continue;
    if (errno == ECHILD) return;  // children are reaped elsewhere; nothing to report
    throw cannot_start(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  if (WIFEXITED(status)) throw cannot_start(WEXITSTATUS(status));
  throw std::runtime_error("无法启动 xdg-open");
}

}  // namespace quillmere::desktop

#endif  // !_WIN32
