// The files a folder gives the file list, on temporary trees.
#include "app/file_list/folder_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

std::string text_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A relative name with '/' between its components, in the platform's own separators.
fs::path u8(std::string_view utf8) {
  fs::path path;
  while (!utf8.empty()) {
    const std::size_t slash = std::min(utf8.find('/'), utf8.size());
    const std::string_view piece = utf8.substr(0, slash);
    if (!piece.empty()) path /= fs::path(std::u8string(piece.begin(), piece.end()));
    utf8.remove_prefix(std::min(slash + 1, utf8.size()));
  }
  return path;
}

// Makes the files (and the folders they lie in) under `root`; a name ending in '/' is an
// empty folder.
void make_tree(const fs::path& root, const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    const fs::path path = root / u8(name);
    if (name.ends_with('/')) {
      fs::create_directories(path);
    } else {
      fs::create_directories(path.parent_path());
      // By the path itself: a narrow name would not reach Windows as UTF-8.
      std::ofstream(path, std::ios::binary) << "x";
    }
  }
}

Paths under(const fs::path& root, const std::vector<std::string_view>& names) {
  Paths paths;
  for (std::string_view name : names) paths.push_back(text_of(root / u8(name)));
  return paths;
}

TEST(FolderFiles, SupportedExtensionsAreThoseOfTheDialogInAnyCase) {
  const struct {
    const char* name;
    bool supported;
  } cases[] = {
      {"a.txt", true},    {"A.TXT", true},   {"notes.Md", true},  {"page.html", true},
      {"t.CSV", true},    {"d.json", true},  {"page.htm", false}, {"a.json.bak", false},
      {"a.jsonl", false}, {"README", false}, {"atxt", false},     {"中文.TxT", true},
  };
  for (const auto& c : cases) EXPECT_EQ(has_supported_extension(c.name), c.supported) << c.name;
}

TEST(FolderFiles, AFolderGivesItsSupportedFilesAtAnyDepthInPathOrder) {
  testing::TempDir dir;
  const fs::path root = dir.path() / "root";
  make_tree(root, {"b.txt", "a.MD", "skip.bak", "sub/z.json", "sub/deeper/x.html", "sub-2.csv",
                   "中文/甲.txt", "folder.txt/inner.txt", "empty/", "only_other/x.png"});
  // Component by component: sub's files come before sub-2.csv although '-' < '/'.
  EXPECT_EQ(supported_files_in_folder(text_of(root)),
            under(root, {"a.MD", "b.txt", "folder.txt/inner.txt", "sub/deeper/x.html", "sub/z.json",
                         "sub-2.csv", "中文/甲.txt"}));
  EXPECT_TRUE(supported_files_in_folder(text_of(root / "only_other")).empty());
  EXPECT_TRUE(supported_files_in_folder(text_of(root / "b.txt")).empty()) << "not a folder";
  EXPECT_TRUE(supported_files_in_folder(text_of(root / "missing")).empty());
}

TEST(FolderFiles, OnlyFoldersWithSupportedFilesAreOpened) {
  testing::TempDir dir;
  const fs::path root = dir.path();
  make_tree(root, {"sub/b.txt", "sub/a.csv", "empty/", "other/x.png", "x.bak"});
  const Paths paths = {text_of(root / "x.bak"), text_of(root / "empty"),
                       text_of(root / "sub"),   text_of(root / "missing.txt"),
                       text_of(root / "other"), text_of(root / "sub")};
  // A file of any extension, a folder without supported files and a missing path stay;
  // a folder named twice gives its files twice, as the list takes duplicates.
  EXPECT_EQ(with_folders_opened(paths),
            (Paths{paths[0], paths[1], text_of(root / "sub" / "a.csv"),
                   text_of(root / "sub" / "b.txt"), paths[3], paths[4],
                   text_of(root / "sub" / "a.csv"), text_of(root / "sub" / "b.txt")}));
}

// Links lead only where the chosen folder's tree already is: a link to a folder or a file
// elsewhere (here a folder with files beside the tree, as a link to the root of the file
// system would be) adds nothing, a loop back to an ancestor is not walked again, and a folder reached by two
// names is walked by the first of them.
TEST(FolderFiles, LinksAreFollowedOnlyInsideTheTreeAndNoFolderIsWalkedTwice) {
  testing::TempDir dir;
  const fs::path root = dir.path() / "root";
  make_tree(root, {"b.txt", "sub/z.json", "sub/deeper/x.html"});
  make_tree(dir.path(), {"outside/o.txt", "outside/deep/p.md"});
  std::error_code ec;
  fs::create_directory_symlink(root, root / "sub" / "loop", ec);  // back to an ancestor
  if (!ec) fs::create_directory_symlink(root / "sub", root / "alias", ec);
  if (!ec) fs::create_symlink(root / "b.txt", root / "link.txt", ec);
  if (!ec) fs::create_symlink(root / "gone.txt", root / "dangling.txt", ec);
  if (!ec) fs::create_directory_symlink(dir.path() / "outside", root / "away", ec);
  if (!ec) fs::create_directory_symlink(fs::path("..") / ".." / "outside", root / "sub" / "up", ec);
  if (!ec) fs::create_symlink(dir.path() / "outside" / "o.txt", root / "away.txt", ec);
  // A link that leads out and back in again lies inside.
  if (!ec) fs::create_directory_symlink(root / "sub" / "deeper", dir.path() / "outside" / "back", ec);
  if (!ec) fs::create_directory_symlink(dir.path() / "outside" / "back", root / "round", ec);
  // The chosen folder itself reached by a link: its tree is the one the link leads to.
  if (!ec) fs::create_directory_symlink(root, dir.path() / "chosen", ec);
  if (ec) GTEST_SKIP() << "no links here: " << ec.message();
  // "alias" comes before "sub" in path order, so the folder is walked by that name only;
  // "round" leads to sub/deeper, walked already by then as alias/deeper.
  EXPECT_EQ(supported_files_in_folder(text_of(root)),
            under(root, {"alias/deeper/x.html", "alias/z.json", "b.txt", "link.txt"}));
  EXPECT_EQ(supported_files_in_folder(text_of(dir.path() / "chosen")),
            under(dir.path() / "chosen", {"alias/deeper/x.html", "alias/z.json", "b.txt", "link.txt"}));
  fs::remove(root / "alias");
  EXPECT_EQ(supported_files_in_folder(text_of(root)),
            under(root, {"b.txt", "link.txt", "round/x.html", "sub/z.json"}));
}

// The walk in steps: past the limit it pauses and goes on where it paused; a stop ends it.
TEST(FolderFiles, AWalkPausesPastItsLimitAndStopsWhenAsked) {
  testing::TempDir dir;
  const fs::path root = dir.path();
  make_tree(root, {"one/a.txt", "one/b/c.txt", "one/d.txt", "two/e.md", "two/f.csv", "g.txt"});
  const Paths paths = {text_of(root / "one"), text_of(root / "g.txt"), text_of(root / "two")};
  std::atomic<bool> stop{false};
  std::vector<std::size_t> counts;
  FolderScan scan(paths);
  auto count = [&](std::size_t found) { counts.push_back(found); };
  EXPECT_EQ(scan.walk(2, stop, count), FolderScan::Step::past_limit);
  EXPECT_EQ(scan.files_found(), 3u);
  EXPECT_EQ(scan.walk(3, stop, count), FolderScan::Step::past_limit);  // across the paths
  EXPECT_EQ(scan.files_found(), 4u);
  EXPECT_EQ(scan.walk(1000, stop, count), FolderScan::Step::done);
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(scan.rows(), with_folders_opened(paths));
  EXPECT_EQ(scan.rows(), under(root, {"one/a.txt", "one/b/c.txt", "one/d.txt", "g.txt",
                                      "two/e.md", "two/f.csv"}));

  FolderScan stopped(paths);
  EXPECT_EQ(stopped.walk(1000, stop, [&](std::size_t found) { stop = found == 2; }),
            FolderScan::Step::stopped);
  EXPECT_EQ(stopped.files_found(), 2u);
  stop = false;
  EXPECT_EQ(stopped.walk(1000, stop), FolderScan::Step::stopped) << "a stopped walk stays so";
  EXPECT_EQ(stopped.files_found(), 2u);
}

#ifndef _WIN32
// The walk as a user without special rights: an unprivileged process, when this one has
// the rights to read every folder.
Paths walk_without_rights(const std::string& folder) {
  if (geteuid() != 0) return supported_files_in_folder(folder);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {"pipe failed"};
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    std::string out;
    for (const std::string& path : supported_files_in_folder(folder)) out += path + '\n';
    const bool written = write(pipe_ends[1], out.data(), out.size()) == ssize_t(out.size());
    _exit(written ? 0 : 3);
  }
  close(pipe_ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"the walk failed"};
  Paths paths;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    paths.push_back(text.substr(at, end - at));
  return paths;
}

TEST(FolderFiles, UnreadableSubfoldersArePassedOver) {
  testing::TempDir dir;
  const fs::path root = dir.path() / "root";
  make_tree(root, {"a.txt", "closed/hidden.txt", "open/b.txt"});
  const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir.path(), readable);
  fs::permissions(root, readable);
  fs::permissions(root / "open", readable);
  fs::permissions(root / "closed", fs::perms::none);
  EXPECT_EQ(walk_without_rights(text_of(root)), under(root, {"a.txt", "open/b.txt"}));
  fs::permissions(root / "closed", fs::perms::owner_all);
}
#endif

}  // namespace
}  // namespace quillmere
