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

// A fresh temporary folder as the working directory of every test.
class BatchInTempDir : public ::testing::Test {
 protected:
  quillmere::testing::TempDir dir;
  quillmere::testing::ScopedWorkingDir cwd{dir.path()};
};

}  // namespace quillmere::cli
