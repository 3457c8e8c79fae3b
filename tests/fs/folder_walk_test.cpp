// The walk of a folder's tree, on temporary trees: natural order, files before subfolders,
// the filter, binary files, links, places, steps.
#include "fs/folder_walk.h"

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

Paths paths_of(const std::vector<WalkedFile>& files) {
  Paths paths;
  for (const WalkedFile& file : files) paths.push_back(file.path);
  return paths;
}

Paths places_of(const std::vector<WalkedFile>& files) {
  Paths places;
  for (const WalkedFile& file : files) places.push_back(text_of(u8(file.place)));
  return places;
}

Paths walk_paths(const fs::path& folder, const NameFilter& filter = {}) {
  return paths_of(files_in_folder(text_of(folder), filter));
}

// In each folder its files in natural order, then its subfolders in natural order, each
// file with its place below the walked folder.
TEST(FolderWalk, FilesComeBeforeSubfoldersInNaturalOrderWithTheirPlaces) {
  testing::TempDir dir;
  const fs::path root = dir.path() / "root";
  make_tree(root,
            {"b.txt", "a.MD", "skip.bak", "sub/z.json", "sub/deeper/x.html", "sub-2.csv",
             "中文/甲.txt", "folder.txt/inner.txt", "empty/", "only_other/x.png", "书/第10章.txt",
             "书/第2章.txt", "书/第1章.txt", "书/卷2/a10.txt", "书/卷2/a2.txt", "书/卷10/a.txt"});
  const std::vector<WalkedFile> files = files_in_folder(text_of(root));
  EXPECT_EQ(paths_of(files),
            under(root, {"a.MD", "b.txt", "sub-2.csv", "folder.txt/inner.txt", "sub/z.json",
                         "sub/deeper/x.html", "中文/甲.txt", "书/第1章.txt", "书/第2章.txt",
                         "书/第10章.txt", "书/卷2/a2.txt", "书/卷2/a10.txt", "书/卷10/a.txt"}));
  EXPECT_EQ(places_of(files),
            (Paths{"", "", "", "folder.txt", "sub", text_of(u8("sub/deeper")), "中文", "书", "书",
                   "书", text_of(u8("书/卷2")), text_of(u8("书/卷2")), text_of(u8("书/卷10"))}));
  EXPECT_TRUE(walk_paths(root / "only_other").empty());
  EXPECT_TRUE(walk_paths(root / "b.txt").empty()) << "not a folder";
  EXPECT_TRUE(walk_paths(root / "missing").empty());
}

// The filter takes names (ASCII case ignored) and counts what it leaves out; binary files
// (a NUL in the first 8 KiB) are left out and named, UTF-16 text is kept.
TEST(FolderWalk, TheFilterAndBinaryFilesLeaveFilesOutAndAreCounted) {
  testing::TempDir dir;
  const fs::path root = dir.path();
  make_tree(root, {"a.txt", "b.LOG", "c.md", "skip.png", "sub/d.log", "sub/e.bak"});
  testing::write_bytes(text_of(root / "bin.txt"), std::string("PK\3\4\0\0rest", 10));
  std::string late_nul(9000, 'x');
  late_nul[8500] = '\0';  // past the first 8 KiB: text
  testing::write_bytes(text_of(root / "late.txt"), late_nul);
  const std::string utf16le("h\0e\0l\0l\0o\0", 10);
  testing::write_bytes(text_of(root / "u16.txt"), utf16le);
  testing::write_bytes(text_of(root / "u16bom.txt"), "\xFF\xFE" + utf16le);
  testing::write_bytes(text_of(root / "sub" / "odd.log"), utf16le + "x");  // odd length

  NameFilter filter{NamePatterns("*.txt;*.md;*.LOG"), NamePatterns("c.*")};
  FolderScan scan({text_of(root)}, filter);
  scan.walk_all();
  EXPECT_EQ(paths_of(scan.files_by_path()[0]),
            under(root, {"a.txt", "b.LOG", "late.txt", "u16.txt", "u16bom.txt", "sub/d.log"}));
  EXPECT_EQ(scan.binary_files(), under(root, {"bin.txt", "sub/odd.log"}));
  EXPECT_EQ(scan.filtered_out(), 3u) << "c.md, skip.png, sub/e.bak";
  EXPECT_EQ(scan.files_found(), 6u);

  // The default filter: the import dialog's five types.
  EXPECT_EQ(walk_paths(root), under(root, {"a.txt", "c.md", "late.txt", "u16.txt", "u16bom.txt"}));
}

TEST(FolderWalk, OnlyFoldersWithFilesTheWalkTakesAreOpened) {
  testing::TempDir dir;
  const fs::path root = dir.path();
  make_tree(root, {"sub/b.txt", "sub/a.csv", "empty/", "other/x.png", "x.bak"});
  const Paths paths = {text_of(root / "x.bak"), text_of(root / "empty"),
                       text_of(root / "sub"),   text_of(root / "missing.txt"),
                       text_of(root / "other"), text_of(root / "sub")};
  // A file of any extension, a folder without supported files and a missing path stay;
  // a folder named twice gives its files twice, as the list takes duplicates.
  FolderScan scan(paths);
  scan.walk_all();
  EXPECT_EQ(paths_of(scan.rows()),
            (Paths{paths[0], paths[1], text_of(root / "sub" / "a.csv"),
                   text_of(root / "sub" / "b.txt"), paths[3], paths[4],
                   text_of(root / "sub" / "a.csv"), text_of(root / "sub" / "b.txt")}));
}

// Links lead only where the chosen folder's tree already is: a link to a folder or a file
// elsewhere (here a folder with files beside the tree, as a link to the root of the file
// system would be) adds nothing, a loop back to an ancestor is not walked again, and a folder
// reached by two names is walked by the first of them.
TEST(FolderWalk, LinksAreFollowedOnlyInsideTheTreeAndNoFolderIsWalkedTwice) {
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
  if (!ec)
    fs::create_directory_symlink(root / "sub" / "deeper", dir.path() / "outside" / "back", ec);
  if (!ec) fs::create_directory_symlink(dir.path() / "outside" / "back", root / "round", ec);
  // The chosen folder itself reached by a link: its tree is the one the link leads to.
  if (!ec) fs::create_directory_symlink(root, dir.path() / "chosen", ec);
  if (ec) GTEST_SKIP() << "no links here: " << ec.message();
  // "alias" comes before "sub" in natural order, so the folder is walked by that name
  // only; "round" leads to sub/deeper, walked already by then as alias/deeper.
  const std::vector<WalkedFile> files = files_in_folder(text_of(root));
  EXPECT_EQ(paths_of(files),
            under(root, {"b.txt", "link.txt", "alias/z.json", "alias/deeper/x.html"}));
  EXPECT_EQ(places_of(files), (Paths{"", "", "alias", text_of(u8("alias/deeper"))}))
      << "a place by the names walked";
  EXPECT_EQ(
      walk_paths(dir.path() / "chosen"),
      under(dir.path() / "chosen", {"b.txt", "link.txt", "alias/z.json", "alias/deeper/x.html"}));
  fs::remove(root / "alias");
  EXPECT_EQ(walk_paths(root), under(root, {"b.txt", "link.txt", "round/x.html", "sub/z.json"}));
}

// The walk in steps: past the limit it pauses and goes on where it paused; a stop ends it.
TEST(FolderWalk, AWalkPausesPastItsLimitAndStopsWhenAsked) {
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
  EXPECT_EQ(paths_of(scan.rows()), under(root, {"one/a.txt", "one/d.txt", "one/b/c.txt", "g.txt",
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
  if (geteuid() != 0) return paths_of(files_in_folder(folder));
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {"pipe failed"};
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    std::string out;
    for (const WalkedFile& file : files_in_folder(folder)) out += file.path + '\n';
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

TEST(FolderWalk, UnreadableSubfoldersArePassedOver) {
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
