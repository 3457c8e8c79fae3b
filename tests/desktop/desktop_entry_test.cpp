// The launcher file's text, the program an existing one starts and the reading of
// user-dirs.dirs.
#include "desktop/desktop_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::desktop {
namespace {

// One argument and the exact Exec text expected for it.
struct QuoteCase {
  const char* argument;
  const char* quoted;
};

TEST(QuoteExecArgument, EscapesWhatALauncherWouldReadOtherwise) {
  const QuoteCase cases[] = {
      {"/opt/quillmere/bin/quillmere", R"("/opt/quillmere/bin/quillmere")"},
      {"/home/u/My Tools/q", R"("/home/u/My Tools/q")"},
      {R"(/a"b)", R"("/a\"b")"},
      {"/a$HOME`x`", R"("/a\$HOME\`x\`")"},
      {R"(/a\b)", R"("/a\\b")"},
      {"/100%/q", R"("/100%%/q")"},
      {"/a'b;c&d|e", R"("/a'b;c&d|e")"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_exec_argument(c.argument), c.quoted) << c.argument;
}

// Backslash is doubled, newline, tab and carriage return become \n, \t and \r, and only a leading
// space becomes \s. Non-ASCII text passes unchanged.
TEST(EscapeEntryValue, EscapesBackslashLineBreaksAndLeadingSpace) {
  EXPECT_EQ(escape_entry_value(R"(a\b)"), R"(a\\b)");
  EXPECT_EQ(escape_entry_value("a\nb\tc\rd"), R"(a\nb\tc\rd)");
  EXPECT_EQ(escape_entry_value(" a b"), R"(\sa b)");
  EXPECT_EQ(escape_entry_value("/opt/中文 目录"), "/opt/中文 目录");
}

TEST(DesktopEntryText, StartsTheProgramInItsDataFolderWithItsIcon) {
  const std::string text = desktop_entry_text("/opt/My Tools/q\"m\\x", "/usr/share/q/3232.ico");
  EXPECT_TRUE(text.starts_with("[Desktop Entry]\n")) << text;
  for (const char* line : {"Type=Application\n", "Name=Quillmere\n", "Comment=Quillmere\n",
                           // Quoting first, then the string escape: a backslash becomes four.
                           "Exec=\"/opt/My Tools/q\\\\\"m\\\\\\\\x\" --in-data-folder\n",
                           "Icon=/usr/share/q/3232.ico\n", "Terminal=false\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << "missing " << line << "in\n" << text;
  }
  // The option chooses the folder; a Path= of the program's folder would only mislead.
  EXPECT_EQ(text.find("Path="), std::string::npos) << text;
}

// Without an icon, the Icon key is left out altogether, while Exec keeps the quoted program and
// the option.
TEST(DesktopEntryText, LeavesOutIconWhenThereIsNone) {
  const std::string text = desktop_entry_text("/opt/q/quillmere", std::nullopt);
  EXPECT_EQ(text.find("Icon="), std::string::npos) << text;
  EXPECT_NE(text.find("Exec=\"/opt/q/quillmere\" --in-data-folder\n"), std::string::npos) << text;
}

// What the launcher names is what reading it gives back, whatever the path holds.
TEST(LauncherCommand, ReadsBackTheCommandOfEveryLauncherWeWrite) {
  // Each path is written into a launcher and read back. Reading must undo both the value escape
  // and the quoting, for quotes, shell signs, runs of backslashes, percent signs, a tab, a leading
  // space and non-ASCII text. launcher_program is the first word of that command.
  for (const char* exe :
       {"/opt/quillmere/quillmere", "/opt/My Tools/q", " /lead", "/a\"b", "/a$HOME`x`",
        "/a\\b\\\\c", "/100%/q%%", "/opt/中文 目录/q", "/tab\there", "/a'b;c&d|e"}) {
    const std::string text = desktop_entry_text(exe, "/i/3232.ico");
    EXPECT_EQ(launcher_command(text), (std::vector<std::string>{exe, "--in-data-folder"})) << exe;
    EXPECT_EQ(launcher_program(text), std::filesystem::path(exe)) << exe;
  }
}

// Runs of spaces separate arguments. Quotes group text and are dropped. %% becomes % inside and
// outside quotes, while %F is kept as written. An unterminated quote runs to the end of the line.
TEST(LauncherCommand, SplitsQuotedAndPlainArguments) {
  const struct {
    const char* exec;
    std::vector<std::string> command;
  } cases[] = {
      {"/usr/bin/q --in-data-folder", {"/usr/bin/q", "--in-data-folder"}},
      {"\"/a b/q\"  --x   %F", {"/a b/q", "--x", "%F"}},
      {"\"/a b/q\" \"--in-data-folder\"", {"/a b/q", "--in-data-folder"}},
      {"q \"1 %% 2\" 3%%", {"q", "1 % 2", "3%"}},
      {"\"/q\"", {"/q"}},
      {"\"/unterminated", {"/unterminated"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(launcher_command(std::string("[Desktop Entry]\nExec=") + c.exec + "\n"), c.command)
        << c.exec;
  }
}

struct LauncherCase {
  const char* name;
  const char* text;
  std::optional<const char*> program;
};

// Only the first Exec key inside [Desktop Entry] counts. Keys before that group, in action groups,
// localised, or with other names are ignored. Spaces around "=", CR LF endings, \s and %% are all
// undone. An empty command or an empty first argument gives nullopt.
TEST(LauncherProgram, ReadsTheExecLineOfTheEntryGroupOnly) {
  const LauncherCase cases[] = {
      {"unquoted with a field code", "[Desktop Entry]\nExec=/usr/bin/q %F\n", "/usr/bin/q"},
      {"spaces around =", "[Desktop Entry]\nExec = \"/a b/q\" --x\n", "/a b/q"},
      {"CR LF lines", "[Desktop Entry]\r\nName=Q\r\nExec=/usr/bin/q\r\n", "/usr/bin/q"},
      {"escaped leading space", "[Desktop Entry]\nExec=\\s/usr/bin/q\n", "/usr/bin/q"},
      {"unquoted %%", "[Desktop Entry]\nExec=/opt/100%%/q\n", "/opt/100%/q"},
      {"bare program name", "[Desktop Entry]\nExec=quillmere\n", "quillmere"},
      {"the first Exec line", "[Desktop Entry]\nExec=/a\nExec=/b\n", "/a"},
      {"action group ignored", "[Desktop Entry]\nName=Q\n[Desktop Action new]\nExec=/elsewhere\n",
       std::nullopt},
      {"before the entry group", "Exec=/a\n[Desktop Entry]\nName=Q\n", std::nullopt},
      {"entry group after an action", "[Desktop Action new]\nExec=/b\n[Desktop Entry]\nExec=/a\n",
       "/a"},
      {"localised key", "[Desktop Entry]\nExec[zh_CN]=/a\n", std::nullopt},
      {"other key", "[Desktop Entry]\nTryExec=/a\nExecutable=/b\n", std::nullopt},
      {"empty command", "[Desktop Entry]\nExec=\n", std::nullopt},
      {"empty quotes", "[Desktop Entry]\nExec=\"\" /a\n", std::nullopt},
      {"no group", "Exec=/a\n", std::nullopt},
      {"not a launcher", "changed by the user\n", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto program = launcher_program(c.text);
    if (c.program) {
      EXPECT_EQ(program, std::filesystem::path(*c.program)) << c.name;
    } else {
      // value_or is only there to print a wrongly found program in the failure message.
      EXPECT_FALSE(program.has_value()) << c.name << ": " << program.value_or("").string();
    }
  }
}

struct UserDirsCase {
  const char* name;
  const char* text;
  std::optional<const char*> folder;
};

// Only an uncommented XDG_DESKTOP_DIR with a double-quoted value counts. The value must be an
// absolute path or $HOME, either alone or followed by a slash, and $HOME becomes the given home,
// here "/home/u". Backslash escapes are undone. A later valid line replaces an earlier one, but an
// invalid later line leaves it standing.
TEST(DesktopFolderFromUserDirs, ReadsTheDesktopAssignment) {
  const UserDirsCase cases[] = {
      {"home relative",
       "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
       "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n",
       "/home/u/桌面"},
      {"absolute", "XDG_DESKTOP_DIR=\"/srv/desk top\"\n", "/srv/desk top"},
      {"home itself", "XDG_DESKTOP_DIR=\"$HOME\"", "/home/u"},
      {"spaces around", "  XDG_DESKTOP_DIR = \"$HOME/D\"  \n", "/home/u/D"},
      {"escapes undone", R"(XDG_DESKTOP_DIR="$HOME/a\"b\\c\$d")", R"(/home/u/a"b\c$d)"},
      {"last one wins", "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/B\"\n", "/home/u/B"},
      {"invalid later line ignored", "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"B\"\n",
       "/home/u/A"},
      {"commented out", "#XDG_DESKTOP_DIR=\"$HOME/A\"\n", std::nullopt},
      {"relative path", "XDG_DESKTOP_DIR=\"Desktop\"\n", std::nullopt},
      {"other variable", "XDG_DESKTOP_DIRS=\"$HOME/A\"\n", std::nullopt},
      {"not $HOME", "XDG_DESKTOP_DIR=\"$HOMEWORK/A\"\n", std::nullopt},
      {"unquoted", "XDG_DESKTOP_DIR=$HOME/A\n", std::nullopt},
      {"unterminated", "XDG_DESKTOP_DIR=\"$HOME/A\n", std::nullopt},
      {"empty file", "", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto folder = desktop_folder_from_user_dirs(c.text, "/home/u");
    if (c.folder) {
      ASSERT_TRUE(folder.has_value()) << c.name;
      EXPECT_EQ(folder->string(), *c.folder) << c.name;
    } else {
      EXPECT_FALSE(folder.has_value()) << c.name << ": " << folder.value_or("").string();
    }
  }
}

}  // namespace
}  // namespace quillmere::desktop
