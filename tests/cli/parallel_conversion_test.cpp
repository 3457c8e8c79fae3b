// quillmere-batch's parallel conversion: same lines, same copies, and one-by-one order
// whenever files could affect one another.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/batch_main.h"
#include "support/temp_dir.h"

namespace quillmere::cli {
namespace {

namespace fs = std::filesystem;
using quillmere::testing::read_bytes;
using quillmere::testing::write_bytes;

class ParallelConversion : public ::testing::Test {
 protected:
  quillmere::testing::TempDir dir;
  quillmere::testing::ScopedWorkingDir cwd{dir.path()};
};

// Many files through the batch tool: console lines in path order and every copy right,
// whether the files are worked on at once or one by one.
TEST_F(ParallelConversion, ConsoleLinesAndCopiesAsOneByOne) {
  write_bytes("rules.json", R"({"rules": [{"find": "甲", "replace": "乙乙"}]})");
  std::vector<std::string> args = {"--rules", "rules.json"};
  std::string expected_out;
  for (int i = 0; i < 40; ++i) {
    // Appended rather than "f" + std::to_string(i): GCC 12 takes the insertion at the
    // front for an overlapping copy (-Wrestrict) once it is inlined.
    const std::string name = std::string("f").append(std::to_string(i)).append(".txt");
    args.push_back(name);
    if (i % 7 == 3) {  // missing
      expected_out += "文件不存在: " + name + "\n";
    } else if (i % 7 == 5) {  // undecodable
      write_bytes(name, std::string("\x91\x03\x3D", 3));
      expected_out += "无法读取文件: " + name + "\n";
    } else if (i % 2 == 0) {
      write_bytes(name, std::string(static_cast<size_t>(i) * 1000, 'x') + "甲\n");
      expected_out += "文件已成功转换: " + name + "\n";
    } else {
      write_bytes(name, "unchanged\r\n");
    }
  }
  std::ostringstream out, err;
  EXPECT_EQ(run_batch(args, out, err), 1);
  EXPECT_EQ(out.str(), expected_out);
  EXPECT_EQ(read_bytes("f8OK.txt"), std::string(8000, 'x') + "乙乙\r\n");
  EXPECT_EQ(read_bytes("f1OK.txt"), "unchanged\r\n");
  EXPECT_FALSE(fs::exists("f5OK.txt"));
}

// A later path that is an earlier one's output copy sees that copy, as one by one.
TEST_F(ParallelConversion, DependentPathsKeepTheirOrder) {
  write_bytes("rules.json", R"({"rules": [{"find": "a", "replace": "b"}]})");
  write_bytes("x.txt", "a");
  write_bytes("y.txt", "a");
  write_bytes("z.txt", "a");
  std::ostringstream out, err;
  EXPECT_EQ(run_batch({"--rules", "rules.json", "x.txt", "y.txt", "z.txt", "xOK.txt"}, out, err),
            0);
  EXPECT_EQ(out.str(), "文件已成功转换: x.txt\n文件已成功转换: y.txt\n文件已成功转换: z.txt\n");
  EXPECT_EQ(read_bytes("xOKOK.txt"), "b");
}

}  // namespace
}  // namespace quillmere::cli
