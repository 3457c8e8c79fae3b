// Opening addresses and folders on Linux: xdg-open, started without waiting for it.
#ifndef _WIN32

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "desktop/desktop.h"
#include "messages/system_error_text.h"

extern char** environ;

namespace quillmere::desktop {

namespace {

// The intermediate child's exit status when the handler it watched ended having failed
// (no error number is 255).
constexpr int kHandlerFailed = 255;

// Runs in the intermediate child: starts xdg-open in a session of its own and reports
// through the exit status whether that worked (0, or the error number). With a `watch`
// above zero it first waits that many milliseconds for xdg-open, and reports
// kHandlerFailed when xdg-open ended unsuccessfully meanwhile.
[[noreturn]] void spawn_handler_and_exit(char* argument, long watch) noexcept {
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
  if (result != 0 || watch <= 0) _exit(result);
  for (long waited = 0; waited < watch; waited += 20) {
    int status = 0;
    const pid_t ended = waitpid(handler, &status, WNOHANG);
    if (ended == handler) _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kHandlerFailed);
    if (ended < 0) break;
    const timespec pause{0, 20'000'000};
    nanosleep(&pause, nullptr);
  }
  _exit(0);  // still running: init adopts it once this child is gone
}

std::runtime_error cannot_start(int error) {
  return std::runtime_error("无法启动 xdg-open: " + c_library_error_text(error));
}

}  // namespace

namespace {

// Whether the handler ended having failed within `watch` milliseconds (0: not watched).
bool start_handler(const std::string& target, long watch) {
  if (target.empty()) throw std::runtime_error("没有要打开的地址");
  // xdg-open would take a leading hyphen for an option of its own.
  std::string argument = target.starts_with('-') ? "./" + target : target;

  // A short-lived intermediate child starts the handler and exits at once, so the
  // handler is adopted by init and never lingers here as a zombie.
  const pid_t middle = fork();
  if (middle < 0) throw cannot_start(errno);
  if (middle == 0) spawn_handler_and_exit(argument.data(), watch);

  int status = 0;
  while (waitpid(middle, &status, 0) < 0) {
    if (errno == EINTR) continue;
    if (errno == ECHILD) return false;  // children are reaped elsewhere; nothing to report
    throw cannot_start(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return false;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kHandlerFailed) return true;
  if (WIFEXITED(status)) throw cannot_start(WEXITSTATUS(status));
  throw std::runtime_error("无法启动 xdg-open");
}

}  // namespace

void open_with_default_handler(const std::string& target) { start_handler(target, 0); }

bool open_and_watch(const std::string& target, std::chrono::milliseconds wait) {
  return !start_handler(target, static_cast<long>(wait.count()));
}

}  // namespace quillmere::desktop

#endif  // !_WIN32
