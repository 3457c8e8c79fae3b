// Path texts of the file list: normalisation when a path enters the list, and the folder
// a row lies in.
//
// The Windows rules: forward slashes become backslashes; runs of separators become one,
// except the two leading backslashes of a network path; "." components go; a component
// followed by ".." goes with it, while ".." at the start of a relative path stays (and
// after a root it goes); a trailing separator goes; the drive or network share prefix
// stays; an empty path becomes ".". A name that reads as a drive ("C:", "C:x") is a drive
// only at the very start: when one comes first in a relative path once ".." has gone
// (a\..\C:\x), the path keeps a leading ".\" (.\C:\x). Normalising a normalised path
// changes nothing. Elsewhere the same rules hold with '/' as the only
// separator, so that the paths keep naming the files they named.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

std::string normalize_windows_path(std::string_view path);
std::string normalize_posix_path(std::string_view path);
// The rules of the platform the program runs on.
std::string normalize_path(std::string_view path);

// Everything before the last separator; for a name directly under a root, the root
// itself (drive root, network share or "/"). Nothing when the path has no folder part.
std::optional<std::string> windows_folder_part(std::string_view path);
std::optional<std::string> posix_folder_part(std::string_view path);
std::optional<std::string> folder_part(std::string_view path);

}  // namespace quillmere
