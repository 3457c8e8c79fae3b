// Files replaced as a whole: until commit() the old file (or nothing) is at the path,
// afterwards the new bytes are; no temporary file is left either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fs/file_io.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillmere {
namespace {

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFileWriter, NewAndExistingFilesAppearWholeOrNotAtAll) {
  testing::TempDir dir;
  const std::string fresh = dir.file("fresh.txt");
  {
    AtomicFileWriter out(fresh);
    out.write("new ");
    out.write("text");
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "visible before commit()";
    out.commit();
  }
  EXPECT_EQ(testing::read_bytes(fresh), "new text");

  const std::string old = dir.file("old.txt");
  testing::write_bytes(old, "old text");
#ifndef _WIN32
  ASSERT_EQ(chmod(old.c_str(), 0640), 0);
#endif
  {
    AtomicFileWriter out(old);
    out.write("replaced");
    EXPECT_EQ(testing::read_bytes(old), "old text");
    out.commit();
  }
  EXPECT_EQ(testing::read_bytes(old), "replaced");
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(stat(old.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
#endif
  {
    AtomicFileWriter given_up(old);
    given_up.write("never committed");
    AtomicFileWriter never_named(dir.file("never.txt"));
    never_named.write("never committed");
  }
  EXPECT_EQ(testing::read_bytes(old), "replaced");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"fresh.txt", "old.txt"}));
#ifndef _WIN32
  // The old file is put aside whole, never written through: a second name of it keeps its
  // bytes, and the replaced name leaves no other name behind.
  const std::string second_name = dir.file("second.txt");
  ASSERT_EQ(link(old.c_str(), second_name.c_str()), 0);
  {
    AtomicFileWriter out(old);
    out.write("again");
    out.commit();
  }
  EXPECT_EQ(testing::read_bytes(old), "again");
  EXPECT_EQ(testing::read_bytes(second_name), "replaced");
  std::filesystem::remove(second_name);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"fresh.txt", "old.txt"}));
  ASSERT_EQ(stat(old.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif
}

#ifdef __linux__
// Where the file system has unnamed files, a file being written has no name at all, so a
// run that is killed leaves nothing to clean up.
TEST(AtomicFileWriter, FileBeingWrittenHasNoNameOnLinux) {
  testing::TempDir dir;
  testing::write_bytes(dir.file("copy.txt"), "old");
  AtomicFileWriter out(dir.file("copy.txt"));
  out.write("new");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"copy.txt"});
  out.commit();
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"copy.txt"});
  EXPECT_EQ(testing::read_bytes(dir.file("copy.txt")), "new");
}
#endif

}  // namespace
}  // namespace quillmere
