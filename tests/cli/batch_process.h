// Test support: the built quillmere-batch program run as a process of its own, in a given
// working folder, with both output streams captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillmere::testing {

struct BatchProcessResult {
  int status = -1;  // the exit status; -1 when the program did not end normally
  std::string out, err;
};

// Runs quillmere-batch with the arguments (UTF-8) in cwd; standard input is empty.
BatchProcessResult run_batch_process(const std::vector<std::string>& args,
                                     const std::filesystem::path& cwd);

}  // namespace quillmere::testing
