// The batch tool as a child process: fork and exec, the streams into files in cwd.
#include <sys/wait.h>
#include <unistd.h>

#include "batch_process.h"
#include "support/temp_dir.h"

namespace quillmere::testing {

BatchProcessResult run_batch_process(const std::vector<std::string>& args,
                                     const std::filesystem::path& cwd) {
  // The child's output and error go to .stdout and .stderr in cwd, read back once it ends and then
  // removed, so cwd must be writable.
  const std::filesystem::path out_file = cwd / ".stdout", err_file = cwd / ".stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    // Any failure in the child before or during exec ends it through _exit with 127, so it never
    // returns into the test's own code.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    if (!freopen(out_file.c_str(), "w", stdout) || !freopen(err_file.c_str(), "w", stderr))
      _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(QUILLMERE_BATCH_EXE));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(QUILLMERE_BATCH_EXE, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  BatchProcessResult r;
  // A child that did not exit normally, as when killed by a signal, gives -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_bytes(out_file.string());
  r.err = read_bytes(err_file.string());
  std::filesystem::remove(out_file);
  std::filesystem::remove(err_file);
  return r;
}

}  // namespace quillmere::testing
