// The program's own folder on Linux, where the menu entry and the desktop launcher start it:
// its rule files (txtmd.json, last_config.json) and window settings are always found there,
// wherever it was started from.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::desktop {

// The one command-line option of the window program: work in the data folder.
inline constexpr std::string_view kDataFolderOption = "--in-data-folder";

// Where the data folder may be, in order of preference: <XDG_DATA_HOME>/quillmere when
// xdg_data_home is an absolute path (an empty or relative one is ignored, as the base
// directory rules say), then <home>/.local/share/quillmere when home is absolute.
std::vector<std::filesystem::path> data_folder_candidates(std::string_view xdg_data_home,
                                                          const std::filesystem::path& home);

// The first candidate that is, or can be made, a folder this process can write in: missing
// folders are created (mode 0700). Nothing when no candidate can be used; each failure is
// given to `refused` with the candidate and the reason.
std::optional<std::filesystem::path> usable_data_folder(
    const std::vector<std::filesystem::path>& candidates,
    const std::function<void(const std::filesystem::path&, const std::string&)>& refused);

// Makes the data folder for this process's environment (XDG_DATA_HOME, HOME or the
// password database) the working directory, creating it when missing. A candidate that
// cannot be used, or a failure to change into the folder, is written to error_line; when
// no folder can be used the working directory stays as it was. Returns the folder entered.
std::optional<std::filesystem::path> enter_data_folder(
    const std::function<void(const std::string&)>& error_line);

}  // namespace quillmere::desktop
