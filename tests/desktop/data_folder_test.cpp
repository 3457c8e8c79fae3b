// The choice of the data folder, its creation and the change into it, in temporary folders.
#include "desktop/data_folder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scoped_env.h"
#include "support/temp_dir.h"

namespace quillmere::desktop {
namespace {

namespace fs = std::filesystem;
using quillmere::testing::ScopedEnv;
using quillmere::testing::ScopedWorkingDir;
using quillmere::testing::TempDir;
using quillmere::testing::write_bytes;

// An absolute XDG_DATA_HOME gives <it>/quillmere first, then HOME/.local/share/quillmere. An empty
// or relative XDG_DATA_HOME is skipped, and an empty or relative HOME gives no default.
// "/home/u/.local/share/" names the same folder as the default, so it yields one entry despite its
// trailing slash.
TEST(DataFolderCandidates, FollowTheBaseDirectoryRules) {
  const struct {
    const char* name;
    const char* xdg_data_home;
    const char* home;
    std::vector<fs::path> candidates;
  } cases[] = {
      {"both", "/srv/data", "/home/u", {"/srv/data/quillmere", "/home/u/.local/share/quillmere"}},
      {"unset or empty", "", "/home/u", {"/home/u/.local/share/quillmere"}},
      {"relative is ignored", "data", "/home/u", {"/home/u/.local/share/quillmere"}},
      {"the default spelt out",
       "/home/u/.local/share/",
       "/home/u",
       {"/home/u/.local/share/quillmere"}},
      {"no home", "/srv/data/", "", {"/srv/data/quillmere"}},
      {"relative home", "", "u", {}},
      {"neither", "", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data_folder_candidates(c.xdg_data_home, c.home), c.candidates) << c.name;
  }
}

// choose records every refused candidate in the order refused. It also checks that each refusal
// comes with a reason that is not empty.
class UsableDataFolder : public ::testing::Test {
 protected:
  std::optional<fs::path> choose(const std::vector<fs::path>& candidates) {
    return usable_data_folder(candidates, [this](const fs::path& folder, const std::string& why) {
      refused.push_back(folder);
      EXPECT_FALSE(why.empty()) << folder;
    });
  }

  TempDir root;
  std::vector<fs::path> refused;
};

// The missing candidate is made together with both missing parents above it, and all three get
// owner_all permissions only. The search stops at the first usable candidate, so the fallback
// after it is never created.
TEST_F(UsableDataFolder, MissingFoldersAreMadeForTheOwnerOnly) {
  const fs::path folder = root.path() / "data home" / "数据" / "quillmere";
  EXPECT_EQ(choose({folder, root.path() / "fallback"}), folder);
  EXPECT_TRUE(refused.empty());
  for (const fs::path& made : {folder, folder.parent_path(), folder.parent_path().parent_path()}) {
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  }
  EXPECT_FALSE(fs::exists(root.path() / "fallback"));
}

// An existing folder is chosen without changing its permissions: here the added group read and
// exec bits stay. A file already inside it does not stop it from being chosen.
TEST_F(UsableDataFolder, ExistingFolderIsTakenAsItIs) {
  const fs::path folder = root.path() / "quillmere";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  write_bytes((folder / "txtmd.json").string(), "{}");
  EXPECT_EQ(choose({folder}), folder);
  EXPECT_EQ(fs::status(folder).permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// A candidate that cannot be a folder is passed over for the next; when none can, there is
// no folder.
TEST_F(UsableDataFolder, UnusableCandidateGivesWayToTheNext) {
  // A path below a regular file cannot be made, so it is refused and reported, and the fallback is
  // created instead. When the only other candidate is the file itself, both are refused and the
  // result is nullopt.
  write_bytes(root.file("a file"), "x");
  const fs::path under_a_file = root.path() / "a file" / "quillmere";
  const fs::path is_a_file = root.path() / "a file";
  const fs::path fallback = root.path() / "share" / "quillmere";

  EXPECT_EQ(choose({under_a_file, fallback}), fallback);
  EXPECT_EQ(refused, std::vector<fs::path>{under_a_file});

  refused.clear();
  EXPECT_EQ(choose({under_a_file, is_a_file}), std::nullopt);
  EXPECT_EQ(refused, (std::vector<fs::path>{under_a_file, is_a_file}));
}

TEST_F(UsableDataFolder, FolderWithoutWriteAccessIsPassedOver) {
  // Permission bits would not stop the superuser from writing, so the refusals below could not
  // happen.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write in any folder";
  const fs::path locked = root.path() / "locked";
  fs::create_directory(locked);
  fs::create_directory(locked / "quillmere");
  // Both folders become read-and-exec only. The existing quillmere folder therefore cannot be
  // written, and locked/missing cannot be created inside locked. Only the third candidate is
  // usable.
  fs::permissions(locked / "quillmere", fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path fallback = root.path() / "fallback";

  EXPECT_EQ(choose({locked / "quillmere", locked / "missing", fallback}), fallback);
  EXPECT_EQ(refused, (std::vector<fs::path>{locked / "quillmere", locked / "missing"}));
  // Write access is given back so that the tree is writable again once the test ends.
  fs::permissions(locked, fs::perms::owner_all);
  fs::permissions(locked / "quillmere", fs::perms::owner_all);
}

// HOME points at a temporary folder, and the working directory starts in a different one. enter
// collects each line that enter_data_folder reports.
class EnterDataFolder : public ::testing::Test {
 protected:
  std::optional<fs::path> enter() {
    return enter_data_folder([this](const std::string& line) { lines.push_back(line); });
  }

  TempDir home;
  TempDir elsewhere;
  ScopedEnv home_env{"HOME", home.path().string()};
  ScopedWorkingDir here{elsewhere.path()};
  std::vector<std::string> lines;
};

// enter_data_folder both returns the folder and changes into it. Each case first moves back to the
// other folder, so that the change can be seen again. An unset and an empty XDG_DATA_HOME give the
// same default under HOME, and neither reports a line.
TEST_F(EnterDataFolder, XdgDataHomeWhenSetElseTheDefaultUnderHome) {
  const fs::path data = home.path() / "xdg data";
  for (const auto& [xdg, expected] :
       {std::pair{std::optional<std::string>(data.string()), data / "quillmere"},
        std::pair{std::optional<std::string>(), home.path() / ".local/share/quillmere"},
        std::pair{std::optional<std::string>(""), home.path() / ".local/share/quillmere"}}) {
    SCOPED_TRACE(xdg.value_or("(unset)"));
    ScopedEnv xdg_env("XDG_DATA_HOME", xdg);
    fs::current_path(elsewhere.path());
    EXPECT_EQ(enter(), expected);
    EXPECT_EQ(fs::current_path(), expected);
    EXPECT_TRUE(lines.empty()) << lines.front();
  }
}

TEST_F(EnterDataFolder, UnusableXdgDataHomeIsReportedAndTheDefaultUsed) {
  write_bytes(home.file("not a folder"), "x");
  ScopedEnv xdg_env("XDG_DATA_HOME", home.file("not a folder"));
  const fs::path fallback = home.path() / ".local/share/quillmere";

  EXPECT_EQ(enter(), fallback);
  EXPECT_EQ(fs::current_path(), fallback);
  ASSERT_EQ(lines.size(), 1u);
  const std::string folder = home.file("not a folder") + "/quillmere";
  EXPECT_EQ(lines[0], "无法使用数据文件夹 " + folder + ": " + folder + ": 路径中有一部分不是文件夹");
}

// With ".local" a regular file, the default cannot be made, and no XDG_DATA_HOME gives another
// candidate. Two lines are reported: the refusal, then one naming the working directory that stays
// in place. The result is nullopt.
TEST_F(EnterDataFolder, WithoutAnyUsableFolderTheWorkingDirectoryStays) {
  write_bytes(home.file(".local"), "x");
  ScopedEnv xdg_env("XDG_DATA_HOME", std::nullopt);

  EXPECT_EQ(enter(), std::nullopt);
  EXPECT_EQ(fs::current_path(), elsewhere.path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("无法使用数据文件夹 ")) << lines[0];
  EXPECT_EQ(lines[1],
            "没有可用的数据文件夹，规则文件仍在当前文件夹 " + elsewhere.path().string() + " 中");
}

}  // namespace
}  // namespace quillmere::desktop
