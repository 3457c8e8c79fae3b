// Where the icon and the usage page are found, and file addresses.
#include "desktop/resource_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/build_settings.h"
#include "desktop/desktop.h"
#include "support/temp_dir.h"

namespace quillmere::desktop {
namespace {

namespace fs = std::filesystem;
using quillmere::testing::ScopedWorkingDir;
using quillmere::testing::TempDir;
using quillmere::testing::write_bytes;

// An installed program: <prefix>/bin holds the executable, <prefix>/share/quillmere the
// resources (the layout that cmake --install makes), and a separate working directory.
class InstalledLayout : public ::testing::Test {
 protected:
  // Each test starts with the bin, share and work folders in place; docs is created only by the
  // tests that need it, so elsewhere the source-tree page is simply absent.
  void SetUp() override {
    fs::create_directories(bin);
    fs::create_directories(share);
    fs::create_directories(work);
  }

  // A single byte is enough for the file to exist as a regular file.
  static void put(const fs::path& file) { write_bytes(file.string(), "x"); }

  // root is declared before the paths because the in-class initializers of bin, share, work and
  // docs call root.path(), which needs root constructed first.
  TempDir root;
  fs::path bin = root.path() / "prefix" / "bin";
  fs::path share = root.path() / "prefix" / "share" / "quillmere";
  fs::path work = root.path() / "work";
  fs::path docs = root.path() / "source" / "docs";
};

// Traces the lookup order by deleting the file that won each time: share first, then beside the
// executable, then the working directory, then nothing at all.
TEST_F(InstalledLayout, IconIsLookedForInstalledThenBesideThenInWorkingDirectory) {
  ScopedWorkingDir here(work);
  put(share / "3232.ico");
  put(bin / "3232.ico");
  put(work / "3232.ico");

  auto icon = find_icon_file(bin);
  ASSERT_TRUE(icon);
  EXPECT_EQ(*icon, share / "3232.ico");

  fs::remove(share / "3232.ico");
  icon = find_icon_file(bin);
  ASSERT_TRUE(icon);
  EXPECT_EQ(*icon, bin / "3232.ico");

  fs::remove(bin / "3232.ico");
  icon = find_icon_file(bin);
  ASSERT_TRUE(icon);
  // The working-directory hit comes back absolute and is compared with fs::equivalent, so any
  // spelling of the same file passes.
  EXPECT_TRUE(icon->is_absolute()) << *icon;
  EXPECT_TRUE(fs::equivalent(*icon, work / "3232.ico")) << *icon;

  fs::remove(work / "3232.ico");
  EXPECT_FALSE(find_icon_file(bin));
}

// An empty path stands for an executable whose folder is not known, which leaves only the working
// directory to search.
TEST_F(InstalledLayout, IconLookupWithoutKnownExecutableUsesWorkingDirectory) {
  ScopedWorkingDir here(work);
  put(work / "3232.ico");
  const auto icon = find_icon_file({});
  ASSERT_TRUE(icon);
  EXPECT_TRUE(fs::equivalent(*icon, work / "3232.ico"));
}

// A directory at the installed icon's name is not taken for the icon, and with no other candidate
// nothing is found.
TEST_F(InstalledLayout, FolderNamedLikeTheIconIsNotTheIcon) {
  ScopedWorkingDir here(work);
  fs::create_directory(share / "3232.ico");
  EXPECT_FALSE(find_icon_file(bin));
}

// A non-empty configured address is returned unchanged, non-ASCII characters included, even though
// a shipped page exists in share.
TEST_F(InstalledLayout, ConfiguredUsageAddressWinsOverShippedPage) {
  put(share / "usage.html");
  EXPECT_EQ(usage_address("https://example.org/使用说明", bin, docs),
            "https://example.org/使用说明");
}

// docs, the source tree's folder, is the third place searched, after share and the executable's
// folder.
TEST_F(InstalledLayout, EmptyUsageAddressOpensShippedPageInLookupOrder) {
  fs::create_directories(docs);
  put(share / "usage.html");
  put(bin / "usage.html");
  put(docs / "usage.html");

  EXPECT_EQ(usage_address("", bin, docs), file_address(share / "usage.html"));
  fs::remove(share / "usage.html");
  EXPECT_EQ(usage_address("", bin, docs), file_address(bin / "usage.html"));
  fs::remove(bin / "usage.html");
  EXPECT_EQ(usage_address("", bin, docs), file_address(docs / "usage.html"));
  fs::remove(docs / "usage.html");
  // With no page anywhere and no configured address, the result is empty rather than an address
  // for a missing file.
  EXPECT_FALSE(usage_address("", bin, docs).has_value());
}

// The place named when the page cannot be opened: the page found, else where the
// installed page belongs, else (no known executable) only its name.
TEST_F(InstalledLayout, UsagePageNamesWhereItIsOrWhereItBelongs) {
  fs::create_directories(docs);
  put(bin / "usage.html");
  // place is the text named to the user, and address is what would be opened; both point at the
  // page found.
  UsagePage page = find_usage_page("", bin, docs);
  EXPECT_EQ(page.place, path_text(bin / "usage.html"));
  EXPECT_EQ(page.address, file_address(bin / "usage.html"));

  fs::remove(bin / "usage.html");
  page = find_usage_page("", bin, docs);
  // With no page found, place falls back to where the installed page belongs, while address stays
  // empty.
  EXPECT_EQ(page.place, path_text(share / "usage.html"));
  EXPECT_FALSE(page.address.has_value());

  // With no executable folder and no docs folder, no location is known, so place is the bare file
  // name.
  page = find_usage_page("", {}, {});
  EXPECT_EQ(page.place, "usage.html");
  EXPECT_FALSE(page.address.has_value());

  // A configured address serves as both the place and the address.
  page = find_usage_page("https://example.org/使用说明", bin, docs);
  EXPECT_EQ(page.place, "https://example.org/使用说明");
  EXPECT_EQ(page.address, "https://example.org/使用说明");
}

// Slashes stay, while space, %, #, ?, = and & are percent-encoded, and non-ASCII names are encoded
// byte by byte as uppercase hex of their UTF-8.
TEST(FileAddress, PercentEncodesWhatAnAddressCannotHold) {
  EXPECT_EQ(file_address("/opt/quillmere/share/usage.html"),
            "file:///opt/quillmere/share/usage.html");
  EXPECT_EQ(file_address("/tmp/a b/100%#1?x=y&z"), "file:///tmp/a%20b/100%25%231%3Fx%3Dy%26z");
  EXPECT_EQ(file_address("/tmp/使用说明.html"),
            "file:///tmp/%E4%BD%BF%E7%94%A8%E8%AF%B4%E6%98%8E.html");
}

// The program as built here: no installed resources beside the test program, so the
// page comes from this source tree and the icon from the working directory.
TEST(ThisBuild, UsagePageIsTheSourceTreesPageUnlessAnAddressWasConfigured) {
  // kConfiguredUsageAddress is a C string from the build settings, and an empty one means that no
  // address was configured.
  if (*kConfiguredUsageAddress != '\0') {
    EXPECT_EQ(usage_page_address(), kConfiguredUsageAddress);
    return;
  }
  EXPECT_EQ(usage_page_address(), file_address(QUILLMERE_TEST_USAGE_PAGE));
}

// locate_icon_file finds the program's folder by itself; in a fresh, empty working directory it
// finds nothing, and it finds an icon as soon as one is written there.
TEST(ThisBuild, IconFromWorkingDirectory) {
  TempDir work;
  ScopedWorkingDir here(work.path());
  EXPECT_FALSE(locate_icon_file());
  write_bytes(work.file("3232.ico"), "x");
  const auto icon = locate_icon_file();
  ASSERT_TRUE(icon);
  EXPECT_TRUE(fs::equivalent(*icon, work.path() / "3232.ico"));
}

}  // namespace
}  // namespace quillmere::desktop
