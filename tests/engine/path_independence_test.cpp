// Whether the files of a run can be converted in any order.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/conversion_run.h"
#include "engine/output_copy.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::write_bytes;

// With each copy beside its source.
bool paths_are_independent(const std::vector<std::string>& paths) {
  std::vector<std::string> copies;
  for (const std::string& path : paths) copies.push_back(output_copy_path(path));
  return quillmere::paths_are_independent(paths, copies);
}

class PathIndependence : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::ScopedWorkingDir cwd{dir.path()};
};

#ifdef _WIN32
// Names are compared without regard to case there, which the check cannot do reliably.
TEST_F(PathIndependence, WindowsConvertsOneAfterTheOther) {
  EXPECT_FALSE(paths_are_independent({"a.txt", "b.txt", "c.txt", "d.txt"}));
}
#else
TEST_F(PathIndependence, ByNameByIdentityAndByOutputCopy) {
  write_bytes("a.txt", "a");
  write_bytes("b.txt", "b");
  fs::create_directory("sub");
  fs::create_hard_link("a.txt", "hard.txt");
  fs::create_symlink("a.txt", "soft.txt");
  write_bytes("sub/c.txt", "c");
  write_bytes("cOK.txt", "an output copy of another file");
  fs::create_hard_link("cOK.txt", "sub/cOK.txt");
  struct Case {
    std::vector<std::string> paths;
    bool independent;
  };
  const Case cases[] = {
      {{"a.txt", "b.txt", "missing.txt", "sub"}, true},
      {{"a.txt", "b.txt", "a.txt"}, false},     // listed twice
      {{"a.txt", "./sub/../a.txt"}, false},     // the same file by another name
      {{"a.txt", "aOK.txt"}, false},            // one is the other's output copy
      {{"a.txt", "hard.txt"}, false},           // the same file through a hard link
      {{"b.txt", "soft.txt", "a.txt"}, false},  // and through a symbolic link
      {{"sub/c.txt", "cOK.txt"}, false},        // its copy is a link to another input
      {{dir.file("b.txt"), "a.txt"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paths_are_independent(c.paths), c.independent) << ::testing::PrintToString(c.paths);
  }
}
#endif

}  // namespace
}  // namespace quillmere
