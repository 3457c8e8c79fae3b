// The desktop shortcut's shell link in a temporary folder: written with the program's
// target, folder and icon, left alone while its target exists, written again once the
// target is gone, and a file of that name that is no link is not touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "desktop/windows_shell_link.h"
#include "support/temp_dir.h"

namespace quillmere::desktop {
namespace {

namespace fs = std::filesystem;

// Wide paths throughout: the narrow forms would go through the ANSI code page.
void put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << file.string();
}

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ShellLinkTest : public ::testing::Test {
 protected:
  // A link as the program writes it, checked field by field.
  void expect_link_to(const fs::path& exe) {
    const std::optional<ShellLink> read = read_shell_link(link);
    ASSERT_TRUE(read.has_value()) << "not a readable shell link";
    EXPECT_EQ(read->target, exe);
    EXPECT_EQ(read->working_folder, exe.parent_path());
    EXPECT_EQ(read->icon_file, exe);
    EXPECT_EQ(read->icon_index, 0);
  }

  quillmere::testing::TempDir temp;
  fs::path desktop = temp.path() / L"\u684c\u9762";  // 桌面
  fs::path link = desktop / L"Quillmere.lnk";
  fs::path first = temp.path() / L"old place" / L"Quillmere.exe";
  fs::path second = temp.path() / L"\u65b0 \u76ee\u5f55" / L"Quillmere.exe";  // 新 目录
};

TEST_F(ShellLinkTest, MissingLinkIsWrittenForTheProgram) {
  put(first, "MZ");
  fs::create_directories(desktop);
  EXPECT_TRUE(ensure_program_link(link, first));
  expect_link_to(first);
}

// The program's path has Chinese names: read back as it is (not through the ANSI code
// page), it is found to exist.
TEST_F(ShellLinkTest, LinkToAProgramThatExistsIsLeftAlone) {
  put(first, "MZ");
  put(second, "MZ");
  fs::create_directories(desktop);
  write_program_link(link, second);
  const std::string before = bytes_of(link);

  EXPECT_FALSE(ensure_program_link(link, first));
  EXPECT_EQ(bytes_of(link), before);
  expect_link_to(second);
}

// The program's file is gone, and in the second case its whole folder: both are links to
// a missing target, written again for the program that runs now.
TEST_F(ShellLinkTest, LinkWhoseTargetIsGoneIsWrittenAgain) {
  for (const bool remove_folder : {false, true}) {
    SCOPED_TRACE(remove_folder ? "folder removed" : "file removed");
    put(first, "MZ");
    put(second, "MZ");
    fs::create_directories(desktop);
    write_program_link(link, first);
    if (remove_folder) {
      fs::remove_all(first.parent_path());
    } else {
      fs::remove(first);
    }

    EXPECT_TRUE(ensure_program_link(link, second));
    expect_link_to(second);
    EXPECT_FALSE(ensure_program_link(link, second)) << "a repaired link stays as it is";
    fs::remove_all(first.parent_path());
  }
}

TEST_F(ShellLinkTest, FileThatIsNoShellLinkIsLeftAlone) {
  put(second, "MZ");
  put(link, "made by the user");
  EXPECT_FALSE(read_shell_link(link).has_value());
  EXPECT_FALSE(ensure_program_link(link, second));
  EXPECT_EQ(bytes_of(link), "made by the user");
}

}  // namespace
}  // namespace quillmere::desktop
