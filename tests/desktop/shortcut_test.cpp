// The desktop launcher made at start-up, in a temporary home folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/desktop_entry.h"
#include "scoped_env.h"
#include "support/temp_dir.h"

namespace quillmere::desktop {
namespace {

namespace fs = std::filesystem;
using quillmere::testing::read_bytes;
using quillmere::testing::ScopedEnv;
using quillmere::testing::ScopedWorkingDir;
using quillmere::testing::TempDir;
using quillmere::testing::write_bytes;

// These are the exact lines create_shortcut reports: the success line, and the prefix that comes
// before a failure's reason.
constexpr const char* kCreated = "快捷方式创建成功";
constexpr const char* kFailed = "创建快捷方式失败: ";

class ShortcutTest : public ::testing::Test {
 protected:
  // Runs the shortcut step of one program start and collects every line it reports, in order.
  std::vector<std::string> start() {
    std::vector<std::string> lines;
    create_shortcut([&lines](const std::string& line) { lines.push_back(line); });
    return lines;
  }

  static fs::perms permissions(const fs::path& path) { return fs::status(path).permissions(); }

  // Member order matters: home and work exist before HOME points at home and the working directory
  // moves into work, and the reverse destruction restores both before the folders are removed.
  TempDir home;
  TempDir work;  // holds an icon, so that the launcher names one
  ScopedEnv home_env{"HOME", home.path().string()};
  // XDG_CONFIG_HOME is unset so that user-dirs.dirs is read from $HOME/.config, which the
  // user-dirs tests below rely on.
  ScopedEnv config_env{"XDG_CONFIG_HOME", std::nullopt};
  ScopedWorkingDir here{work.path()};
  fs::path desktop = home.path() / "Desktop";
  fs::path launcher = desktop / "Quillmere.desktop";
  // /proc/self/exe names this test program, which is the executable the launcher's Exec line must
  // start.
  fs::path exe = fs::read_symlink("/proc/self/exe");
};

TEST_F(ShortcutTest, FirstStartWritesAnExecutableLauncherForThisProgram) {
  fs::create_directory(desktop);
  write_bytes(work.file("3232.ico"), "icon");

  EXPECT_EQ(start(), std::vector<std::string>{kCreated});

  ASSERT_TRUE(fs::is_regular_file(launcher));
  EXPECT_NE(permissions(launcher) & fs::perms::owner_exec, fs::perms::none);
  const std::string text = read_bytes(launcher.string());
  EXPECT_TRUE(text.starts_with("[Desktop Entry]\n")) << text;
  // Each expected line is searched with a newline on both sides, so only a whole line matches;
  // Exec quotes the path and adds --in-data-folder, and Icon names the working directory's icon.
  for (const std::string& line : std::vector<std::string>{
           "Type=Application", "Name=Quillmere", "Comment=Quillmere",
           "Exec=\"" + exe.string() + "\" --in-data-folder", "Icon=" + work.file("3232.ico")}) {
    EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << " missing in\n" << text;
  }
}

TEST_F(ShortcutTest, ExistingLauncherIsLeftAloneAndMadeAgainAfterDeletion) {
  fs::create_directory(desktop);
  ASSERT_EQ(start(), std::vector<std::string>{kCreated});
  const std::string made = read_bytes(launcher.string());

  // The user changed it; the next start must not notice.
  write_bytes(launcher.string(), "changed by the user\n");
  // Dropping the exec bit as well shows that the next start changes neither the content nor the
  // mode, yet still reports success.
  fs::permissions(launcher, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(start(), std::vector<std::string>{kCreated});
  EXPECT_EQ(read_bytes(launcher.string()), "changed by the user\n");
  EXPECT_EQ(permissions(launcher), fs::perms::owner_read | fs::perms::owner_write);

  // Once deleted, the launcher is written again byte for byte as on the first start.
  fs::remove(launcher);
  EXPECT_EQ(start(), std::vector<std::string>{kCreated});
  EXPECT_EQ(read_bytes(launcher.string()), made);
}

// The program was moved or deleted since the launcher was made: the next start writes the
// launcher that a first start writes, executable again.
TEST_F(ShortcutTest, LauncherWhoseProgramIsGoneIsWrittenAnew) {
  fs::create_directory(desktop);
  write_bytes(work.file("3232.ico"), "icon");
  ASSERT_EQ(start(), std::vector<std::string>{kCreated});
  const std::string made = read_bytes(launcher.string());

  // The missing programs include a space, non-ASCII characters, a quote and a percent sign, so
  // quoting in the Exec line must be undone when the program path is read back.
  for (const std::string& gone :
       {home.file("moved/quillmere"), home.file("中文 目录/q\"x%y"), std::string("/nonexistent")}) {
    SCOPED_TRACE(gone);
    // The stale launcher is given mode 0600, so the check below proves the rewrite makes it
    // executable again.
    write_bytes(launcher.string(), desktop_entry_text(gone, std::nullopt));
    fs::permissions(launcher, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(start(), std::vector<std::string>{kCreated});
    EXPECT_EQ(read_bytes(launcher.string()), made);
    EXPECT_NE(permissions(launcher) & fs::perms::owner_exec, fs::perms::none);
  }
  // A rewrite leaves no temporary or backup file behind in the desktop folder.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(desktop), {}),
            std::vector<fs::path>{launcher})
      << "nothing else is left on the desktop";
}

// A launcher that starts a program which is there, or whose program cannot be told, is
// the user's choice: it stays byte for byte.
TEST_F(ShortcutTest, LauncherWithoutAMissingProgramIsLeftAlone) {
  fs::create_directory(desktop);
  const std::string other_program = work.file("other program");
  write_bytes(other_program, "#!/bin/sh\n");
  // The cases are a launcher for a program that exists, a bare command with no path, a missing
  // program only in an action group outside [Desktop Entry], and an empty Exec; none is rewritten.
  for (const std::string& text :
       {desktop_entry_text(other_program, std::nullopt),
        std::string("[Desktop Entry]\nExec=quillmere-not-installed %F\n"),
        std::string("[Desktop Entry]\nName=Q\n[Desktop Action x]\nExec=/nonexistent/q\n"),
        std::string("[Desktop Entry]\nExec=\n")}) {
    SCOPED_TRACE(text);
    write_bytes(launcher.string(), text);
    EXPECT_EQ(start(), std::vector<std::string>{kCreated});
    EXPECT_EQ(read_bytes(launcher.string()), text);
  }
}

// A launcher an earlier version wrote for this program starts it in the program's own
// folder, where rules saved from the menu entry are not: it is written again. One that
// already passes the option stays as the user left it.
TEST_F(ShortcutTest, LauncherForThisProgramWithoutTheDataFolderOptionIsWrittenAgain) {
  fs::create_directory(desktop);
  ASSERT_EQ(start(), std::vector<std::string>{kCreated});
  const std::string made = read_bytes(launcher.string());
  // quote_exec_argument gives the quoting the launcher's Exec line uses, so each written launcher
  // points at this very program.
  const std::string quoted = quote_exec_argument(exe.string());

  // A bare Exec, one with a field code and one with another option all lack --in-data-folder, so
  // each is replaced by the launcher a first start makes.
  for (const std::string& exec : {quoted, quoted + " %F", quoted + " --other"}) {
    SCOPED_TRACE(exec);
    write_bytes(launcher.string(), "[Desktop Entry]\nType=Application\nName=Quillmere\nExec=" +
                                       exec + "\nPath=" + exe.parent_path().string() + "\n");
    EXPECT_EQ(start(), std::vector<std::string>{kCreated});
    EXPECT_EQ(read_bytes(launcher.string()), made);
  }

  // This launcher for the same program passes the option, so it is kept even though its other keys
  // differ from the made one.
  const std::string kept = "[Desktop Entry]\nName=Mine\nExec=" + quoted + " --in-data-folder\n";
  write_bytes(launcher.string(), kept);
  EXPECT_EQ(start(), std::vector<std::string>{kCreated});
  EXPECT_EQ(read_bytes(launcher.string()), kept);
}

// The dangling symlink is neither followed, which would create its target, nor replaced, and start
// still reports success.
TEST_F(ShortcutTest, LinkAtTheLauncherPathIsNotFollowed) {
  fs::create_directory(desktop);
  const fs::path target = home.path() / "elsewhere";
  fs::create_symlink(target, launcher);

  EXPECT_EQ(start(), std::vector<std::string>{kCreated});
  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
  EXPECT_EQ(fs::read_symlink(launcher), target);
}

// Without a desktop folder there is exactly one failure line naming it, and nothing is created,
// not even the Desktop folder itself.
TEST_F(ShortcutTest, NoDesktopFolderGivesOnlyTheFailureLine) {
  const auto lines = start();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], kFailed + ("桌面文件夹不存在: " + desktop.string()));
  EXPECT_TRUE(fs::is_empty(home.path())) << "something was created in the home folder";
}

TEST_F(ShortcutTest, DesktopNamedByUserDirsInTheConfigFolder) {
  fs::create_directory(desktop);  // must not be used when user-dirs.dirs names another
  const fs::path named = home.path() / "桌面";
  fs::create_directory(named);
  fs::create_directories(home.path() / ".config");
  // $HOME inside user-dirs.dirs is expanded with the HOME the fixture set.
  write_bytes((home.path() / ".config" / "user-dirs.dirs").string(),
              "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");

  EXPECT_EQ(start(), std::vector<std::string>{kCreated});
  EXPECT_TRUE(fs::is_regular_file(named / "Quillmere.desktop"));
  EXPECT_FALSE(fs::exists(launcher));
}

TEST_F(ShortcutTest, DesktopNamedByUserDirsUnderXdgConfigHome) {
  const fs::path config = home.path() / "cfg";
  const fs::path named = home.path() / "my desk";
  fs::create_directories(config);
  fs::create_directory(named);
  write_bytes((config / "user-dirs.dirs").string(), "XDG_DESKTOP_DIR=\"" + named.string() + "\"\n");
  // Declared after the fixture's members, so it is destroyed first and the fixture's unset
  // XDG_CONFIG_HOME is restored in turn.
  ScopedEnv xdg("XDG_CONFIG_HOME", config.string());

  EXPECT_EQ(start(), std::vector<std::string>{kCreated});
  EXPECT_TRUE(fs::is_regular_file(named / "Quillmere.desktop"));
}

// A desktop folder named in user-dirs.dirs that does not exist is a failure even though ~/Desktop
// exists: there is no fallback, and the named folder is not created.
TEST_F(ShortcutTest, MissingFolderNamedByUserDirsIsAFailure) {
  fs::create_directory(desktop);
  fs::create_directories(home.path() / ".config");
  write_bytes((home.path() / ".config" / "user-dirs.dirs").string(),
              "XDG_DESKTOP_DIR=\"$HOME/gone\"\n");

  const auto lines = start();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], kFailed + ("桌面文件夹不存在: " + (home.path() / "gone").string()));
  EXPECT_FALSE(fs::exists(launcher));
  EXPECT_FALSE(fs::exists(home.path() / "gone"));
}

}  // namespace
}  // namespace quillmere::desktop
