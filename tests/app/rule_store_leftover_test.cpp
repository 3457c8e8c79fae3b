// Start-up removes the temporary files of killed writes, once they are a minute old.
#include <gtest/gtest.h>

#include "app/rule_list/stale_temporary_files.h"
#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

namespace fs = std::filesystem;

// Sets the modification time back by `by`, so that the start-up clean-up sees the file as that
// old.
void age(const std::string& path, std::chrono::seconds by) {
  fs::last_write_time(native_path(path), fs::file_time_type::clock::now() - by);
}

TEST_F(RuleStoreTest, StartUpRemovesOnlyOldTemporaryFilesOfTheWorkingFolder) {
  // At 120 seconds, these files are well past the one-minute age at which leftovers are removed.
  const std::chrono::seconds old{120};
  put_file("txtmd.json", full_form({{"a", "b"}}));
  put_file("txtmd.json.quillmere-tmp-123456", "killed during a save");
  age("txtmd.json.quillmere-tmp-123456", old);
  put_file("规则.json.quillmere-tmp-7", "killed too");
  age("规则.json.quillmere-tmp-7", old);
  put_file("txtmd.json.quillmere-tmp-999", "a save still writing");  // fresh
  // Old, but not temporary files of ours.
  const std::string others[] = {"notes.txt",        "txtmd.json.bak",     "x.quillmere-tmp-12a",
                                ".quillmere-tmp-5", "txtmd.json.tmp-123", "txtmd.json.lock"};
  for (const std::string& name : others) {
    put_file(name, "keep");
    age(name, old);
  }
  // A folder with a matching name, and a matching file inside it, are both kept. Only top-level
  // regular files are removed.
  make_folder("dir.quillmere-tmp-1");
  put_file("dir.quillmere-tmp-1/inner.quillmere-tmp-2", "keep");
  age("dir.quillmere-tmp-1/inner.quillmere-tmp-2", old);
#ifndef _WIN32
  // The folder is aged too where possible, so that being a folder, not being fresh, is what keeps
  // it.
  age("dir.quillmere-tmp-1", old);  // Windows (and Wine) refuse a folder's times
#endif

  start_up();
  std::set<std::string> expected = {"txtmd.json", "txtmd.json.quillmere-tmp-999",
                                    "dir.quillmere-tmp-1"};
  expected.insert(std::begin(others), std::end(others));
  EXPECT_EQ(folder_names(), expected);
  EXPECT_TRUE(path_exists("dir.quillmere-tmp-1/inner.quillmere-tmp-2"));
  // The clean-up must not disturb loading: the rule file still gives its row, and nothing is
  // shown.
  EXPECT_EQ(window.rows, std::vector<std::string>{"a -> b"});
  EXPECT_TRUE(window.showed_nothing());
}

TEST(StaleTemporaryFiles, ALinkNamedLikeATemporaryFileIsLeftAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "no links here";
#else
  TempDir dir;
  const fs::path target = dir.path() / "target.json";
  write_bytes(target.string(), "target");
  // The target is old, and the link's name matches the pattern, so only its being a link keeps it.
  // The call reports 0 removals, and the target's bytes are untouched.
  age(target.string(), std::chrono::seconds(120));
  const fs::path link = dir.path() / "target.json.quillmere-tmp-1";
  fs::create_symlink(target, link);
  EXPECT_EQ(remove_stale_temporary_files(dir.path()), 0);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(read_bytes(target.string()), "target");
#endif
}

}  // namespace
}  // namespace quillmere::testing
