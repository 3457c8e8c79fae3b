// Path normalisation and folder parts of file-list rows, by the Windows rules and by the
// same rules with '/' alone.
#include "app/window/path_text.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

struct PathCase {
  const char* path;
  const char* expected;
};

TEST(NormalizeWindowsPath, FollowsTheWindowsRules) {
  // Separators become backslashes, "." and ".." resolve without touching the disk, ".." stops at a
  // root, drive root or share, and a path that resolves to nothing gives ".".
  const PathCase cases[] = {
      {"C:/data/./in/../a.txt", "C:\\data\\a.txt"},
      {"\\\\server\\share\\x\\..\\y", "\\\\server\\share\\y"},
      {"a//b/", "a\\b"},
      {"", "."},
      {".", "."},
      {"..\\..\\a", "..\\..\\a"},
      {"a\\..\\..\\b", "..\\b"},
      {"\\..\\a", "\\a"},
      {"C:\\..\\a", "C:\\a"},
      {"C:\\", "C:\\"},
      {"C:", "C:"},
      {"C:a\\.\\b", "C:a\\b"},
      {"//server/share/", "\\\\server\\share\\"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"D:\\文档\\\\新建 文件.txt", "D:\\文档\\新建 文件.txt"},
      // A drive-like name after the first component is an ordinary name.
      {"a\\..\\C:\\x", ".\\C:\\x"},
      {"a/../C:", ".\\C:"},
      {".\\C:x", ".\\C:x"},
      {".\\C:.", ".\\C:."},
      {"a\\b\\..\\..\\D:y\\z", ".\\D:y\\z"},
      {"..\\C:\\x", "..\\C:\\x"},
      {"\\a\\..\\C:\\x", "\\C:\\x"},
      {"C:\\a\\..\\D:\\x", "C:\\D:\\x"},
  };
  // The input is streamed with each failure so the failing case can be told apart.
  for (const PathCase& c : cases) {
    EXPECT_EQ(normalize_windows_path(c.path), c.expected) << "path: " << c.path;
  }
}

// Paths whose normal form could be read differently when normalised again.
TEST(NormalizePath, ChangesNothingInANormalisedPath) {
  // Each input is normalised once, then again; a second pass must change nothing under either set
  // of rules.
  const char* const paths[] = {
      "a\\..\\C:\\x",
      "a\\..\\C:",
      ".\\a:.",
      ".\\C:x",
      "x\\..\\..\\C:\\y",
      "a\\.\\..\\.\\b:",
      "C:..\\..\\a",
      "C:\\..\\..",
      "\\.\\..\\x",
      "\\\\server\\share\\..\\x",
      "\\\\a\\\\\\b",
      "\\\\?\\UNC\\s\\h\\..",
      "//x/./y//",
  };
  for (const char* path : paths) {
    // A drive-like name left first after ".." is removed would read as a drive on a second pass,
    // which is why the first test expects a ".\" prefix before it.
    const std::string windows = normalize_windows_path(path);
    EXPECT_EQ(normalize_windows_path(windows), windows) << "path: " << path;
    const std::string posix = normalize_posix_path(path);
    EXPECT_EQ(normalize_posix_path(posix), posix) << "path: " << path;
  }
}

// Only '/' separates here: a backslash stays part of a name, and a leading "//" collapses to one
// "/".
TEST(NormalizePosixPath, KeepsForwardSlashesAndResolvesLexically) {
  const PathCase cases[] = {
      {"/data/./in/../a.txt", "/data/a.txt"},
      {"a//b/", "a/b"},
      {"//tmp///x/", "/tmp/x"},
      {"", "."},
      {"/", "/"},
      {"/../a", "/a"},
      {"../a/../../b", "../../b"},
      {"a/..", "."},
      {"/home/用户/新建 文件.txt", "/home/用户/新建 文件.txt"},
      {"/a\\b", "/a\\b"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(normalize_posix_path(c.path), c.expected) << "path: " << c.path;
  }
}

// folder is nullopt when the path has no separator and no drive.
struct FolderCase {
  const char* path;
  std::optional<std::string> folder;
};

// A root keeps its trailing separator ("C:\", "\\server\share\", "/"), other folders drop it, and
// a drive-relative name gives just "C:".
TEST(FolderPart, IsEverythingBeforeTheLastSeparatorOrTheRoot) {
  const FolderCase windows_cases[] = {
      {"D:\\docs\\a.txt", "D:\\docs"},
      {"C:\\a.txt", "C:\\"},
      {"\\\\server\\share\\a.txt", "\\\\server\\share\\"},
      {"C:a.txt", "C:"},
      {"a.txt", std::nullopt},
  };
  for (const FolderCase& c : windows_cases) {
    EXPECT_EQ(windows_folder_part(c.path), c.folder) << "path: " << c.path;
  }
  const FolderCase posix_cases[] = {
      {"/home/u/a b.txt", "/home/u"},
      {"/a.txt", "/"},
      {"rel/a.txt", "rel"},
      {"a.txt", std::nullopt},
  };
  for (const FolderCase& c : posix_cases) {
    EXPECT_EQ(posix_folder_part(c.path), c.folder) << "path: " << c.path;
  }
}

}  // namespace
}  // namespace quillmere
