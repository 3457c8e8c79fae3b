// Test support: quillmere-batch run in this process, in a temporary working directory.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_main.h"
#include "support/temp_dir.h"

namespace quillmere::cli {

struct BatchRun {
  int status = -1;
  std::string out, err;
};

inline BatchRun batch(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = run_batch(args, out, err);
  return {status, out.str(), err.str()};
}

// The option, then the arguments. (Built by appending: GCC 12 takes an insertion at the
// front of a vector of strings for an overlapping copy, -Wrestrict, in release builds.)
inline std::vector<std::string> option_first(const std::string& option,
                                             const std::vector<std::string>& args) {
  std::vector<std::string> all = {option};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// A fresh temporary folder as the working directory of every test.
class BatchInTempDir : public ::testing::Test {
 protected:
  quillmere::testing::TempDir dir;
  quillmere::testing::ScopedWorkingDir cwd{dir.path()};
};

}  // namespace quillmere::cli
