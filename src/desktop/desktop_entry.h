// The Linux desktop launcher: where the user's desktop folder is, what the
// "Quillmere.desktop" file says and which program an existing one starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::desktop {

inline constexpr std::string_view kLauncherFileName = "Quillmere.desktop";

// The desktop folder named by XDG_DESKTOP_DIR in the text of a user-dirs.dirs file:
// "$HOME/..." (with home put in) or an absolute path, in double quotes, backslash
// escapes undone; the last valid assignment wins. Nothing when there is none.
std::optional<std::filesystem::path> desktop_folder_from_user_dirs(
    std::string_view user_dirs_text, const std::filesystem::path& home);

// The user's home folder: HOME, else the password database's entry for this user.
// Throws std::runtime_error when neither names one.
std::filesystem::path home_folder();

// The user's desktop folder as configured for this process's environment (HOME,
// XDG_CONFIG_HOME and user-dirs.dirs), else ~/Desktop. It may not exist.
// Throws std::runtime_error when not even the home folder is known.
std::filesystem::path configured_desktop_folder();

// One argument of an Exec line, quoted so that a launcher passes it back unchanged.
std::string quote_exec_argument(std::string_view argument);

// A value of type string as a desktop entry holds it (backslash, line breaks and a
// leading space escaped).
std::string escape_entry_value(std::string_view value);

// The whole launcher file for the executable `exe`, with Icon= when icon is given. The
// launcher starts it with kDataFolderOption.
std::string desktop_entry_text(const std::filesystem::path& exe,
                               const std::optional<std::filesystem::path>& icon);

// The command a launcher's text starts: the arguments of the Exec line of its
// [Desktop Entry] group, with the string escapes and the quoting undone. Nothing when
// there is no such line or it holds no program.
std::optional<std::vector<std::string>> launcher_command(std::string_view entry_text);

// The program a launcher's text starts: the first argument of the Exec line of its
// [Desktop Entry] group, with the string escapes and the quoting undone. Nothing when
// there is no such line or it holds no program.
std::optional<std::filesystem::path> launcher_program(std::string_view entry_text);

}  // namespace quillmere::desktop
