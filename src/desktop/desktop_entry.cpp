// Desktop folder lookup through user-dirs.dirs, the text of the desktop launcher and the
// program an existing launcher starts.
#ifndef _WIN32

#include "desktop/desktop_entry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "desktop/data_folder.h"

namespace quillmere::desktop {

namespace fs = std::filesystem;

namespace {

// Matched only at the start of a line after blanks, and must be followed (after blanks) by "=", so
// a longer name such as XDG_DESKTOP_DIRS never counts as this key.
constexpr std::string_view kDesktopKey = "XDG_DESKTOP_DIR";

// Strips spaces and tabs only; the result is a view into the same text, so it lives only as long
// as the caller's string.
std::string_view trim_left(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The path one line assigns to XDG_DESKTOP_DIR, or nothing for any other line.
std::optional<fs::path> desktop_assignment(std::string_view line, const fs::path& home) {
  line = trim_left(line);
  if (!line.starts_with(kDesktopKey)) return std::nullopt;
  line = trim_left(line.substr(kDesktopKey.size()));
  if (!line.starts_with('=')) return std::nullopt;
  line = trim_left(line.substr(1));
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);

  std::string value;
  bool closed = false;
  // A backslash takes the next character as it is; a backslash at the very end is kept, leaves the
  // value unclosed and so rejects the line. Anything after the closing quote is ignored.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      value += line[++i];
    } else if (line[i] == '"') {
      closed = true;
      break;
    } else {
      value += line[i];
    }
  }
  if (!closed) return std::nullopt;

  constexpr std::string_view kHome = "$HOME";
  // With home /home/a, "$HOME/Schreibtisch" gives rest "/Schreibtisch" and then
  // /home/a/Schreibtisch, while "$HOMEX" is rejected.
  if (value.starts_with(kHome)) {
    const std::string_view rest = std::string_view(value).substr(kHome.size());
    if (rest.empty()) return home;
    if (!rest.starts_with('/')) return std::nullopt;
    // The leading slash is dropped because joining an absolute part would replace home instead of
    // extending it.
    return home / rest.substr(1);
  }
  // A relative value is not accepted.
  if (value.starts_with('/')) return fs::path(value);
  return std::nullopt;
}

}  // namespace

fs::path home_folder() {
  // An empty HOME counts as unset.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system sets no limit, so a fixed 16384-byte buffer is used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with found left null when the user has no entry, so both are checked.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return found->pw_dir;
  }
  throw std::runtime_error("不知道主文件夹在哪里（没有设置 HOME）");
}

namespace {

// A value of type string with its escapes undone (\s \n \t \r \\); any other backslash
// stays, for the Exec quoting to read.
std::string unescape_entry_value(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // An escape other than the five listed keeps its backslash. For example, the file text "a\\$b"
    // in quotes becomes "a\$b" here, and exec_arguments then turns that into a$b.
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    switch (const char next = value[++i]) {
      case 's':
        text += ' ';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case '\\':
        text += '\\';
        break;
      default:
        text += '\\';
        text += next;
    }
  }
  return text;
}

// The arguments of an Exec command line: double-quoted ones with \" \` \$ \\ undone, others
// up to the next space; "%%" stands for "%" in either.
std::vector<std::string> exec_arguments(std::string_view command) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  // Arguments are split on spaces only; a quote left open takes the rest of the line.
  for (;;) {
    while (i < command.size() && command[i] == ' ') ++i;
    if (i == command.size()) break;
    std::string argument;
    if (command[i] == '"') {
      for (++i; i < command.size() && command[i] != '"'; ++i) {
        if (command[i] == '\\' && i + 1 < command.size() &&
            std::string_view("\"`$\\").find(command[i + 1]) != std::string_view::npos) {
          ++i;
        }
        argument += command[i];
      }
      if (i < command.size()) ++i;  // the closing quote
    } else {
      while (i < command.size() && command[i] != ' ') argument += command[i++];
    }
    std::string unquoted;
    // "%%" becomes "%" only after the quoting is undone, and any other field code such as %f stays
    // as literal text.
    for (std::size_t k = 0; k < argument.size(); ++k) {
      unquoted += argument[k];
      if (argument[k] == '%' && k + 1 < argument.size() && argument[k + 1] == '%') ++k;
    }
    arguments.push_back(std::move(unquoted));
  }
  return arguments;
}

// The value of the key `key` on one line ("Key=value", spaces allowed around "="), or
// nothing when the line assigns another key.
std::optional<std::string_view> entry_value(std::string_view line, std::string_view key) {
  // The key must start the line with no blanks before it, and "ExecX=" fails because "X" is not
  // "=".
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  line = trim_left(line);
  if (!line.starts_with('=')) return std::nullopt;
  return trim_left(line.substr(1));
}

}  // namespace

std::optional<std::vector<std::string>> launcher_command(std::string_view entry_text) {
  bool in_entry_group = false;
  // The first Exec line of the [Desktop Entry] group decides; lines in other groups and lines
  // before any header are skipped.
  while (!entry_text.empty()) {
    const auto end = entry_text.find('\n');
    std::string_view line = entry_text.substr(0, end);
    // When the last line has no newline, the whole rest is consumed so that the loop ends.
    entry_text.remove_prefix(end == std::string_view::npos ? entry_text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('[')) {
      in_entry_group = line == "[Desktop Entry]";
      continue;
    }
    if (!in_entry_group) continue;
    if (const auto value = entry_value(line, "Exec")) {
      std::vector<std::string> command = exec_arguments(unescape_entry_value(*value));
      // An empty Exec ends the search with nothing instead of looking for a later Exec line.
      if (command.empty() || command.front().empty()) return std::nullopt;
      return command;
    }
  }
  return std::nullopt;
}

std::optional<fs::path> launcher_program(std::string_view entry_text) {
  if (auto command = launcher_command(entry_text)) return fs::path(command->front());
  return std::nullopt;
}

std::optional<fs::path> desktop_folder_from_user_dirs(std::string_view user_dirs_text,
                                                      const fs::path& home) {
  std::optional<fs::path> folder;
  while (!user_dirs_text.empty()) {
    const auto end = user_dirs_text.find('\n');
    const std::string_view line = user_dirs_text.substr(0, end);
    user_dirs_text.remove_prefix(end == std::string_view::npos ? user_dirs_text.size() : end + 1);
    // Each valid assignment overwrites the previous one, so the last one in the file wins.
    if (auto assigned = desktop_assignment(line, home)) folder = std::move(assigned);
  }
  return folder;
}

fs::path configured_desktop_folder() {
  const fs::path home = home_folder();
  fs::path config = home / ".config";
  // XDG_CONFIG_HOME is used only when it is an absolute path.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') config = xdg;

  std::ifstream in(config / "user-dirs.dirs", std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    // When the file is missing, unreadable or has no valid assignment, the result is ~/Desktop;
    // home_folder may already have thrown before this.
    if (auto folder = desktop_folder_from_user_dirs(text.str(), home)) return *folder;
  }
  return home / "Desktop";
}

// Every argument is quoted. For example, /opt/a b/q$ becomes "/opt/a b/q\$"; escape_entry_value
// then doubles the backslash, and launcher_command undoes both layers to get /opt/a b/q$ back.
std::string quote_exec_argument(std::string_view argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '%') {
      quoted += "%%";  // a lone % would start a field code
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string escape_entry_value(std::string_view value) {
  std::string escaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (c == ' ' && i == 0) {
      // The reader trims blanks after "=", so only a first space needs \s; later spaces stay as
      // they are.
      escaped += "\\s";  // leading white space would be taken for padding
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string desktop_entry_text(const fs::path& exe, const std::optional<fs::path>& icon) {
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.0\n"
      "Name=Quillmere\n"
      "Comment=Quillmere\n";
  // The program finds its rule files in its data folder however it is started from here.
  text +=
      "Exec=" +
      escape_entry_value(quote_exec_argument(exe.string()) + " " + std::string(kDataFolderOption)) +
      "\n";
  // The icon path gets only the entry escaping and no Exec quoting, since it is not a command
  // line.
  if (icon) text += "Icon=" + escape_entry_value(icon->string()) + "\n";
  text += "Terminal=false\n";
  text += "Categories=Utility;TextTools;\n";
  return text;
}

}  // namespace quillmere::desktop

#endif  // !_WIN32
