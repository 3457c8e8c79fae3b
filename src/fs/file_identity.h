// What tells one file from another whatever name it is reached by: its device (or volume)
// and its number there (file_identity_posix.cpp, file_identity_windows.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace quillmere {

using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

// The file at the path (a file or a folder), links followed; with `follow_links` false
// the entry itself (a link there is not followed). `is_link`, when given, says whether
// that entry is a link (a reparse point on Windows); it is set only with a result.
// Nothing when nothing is there or its identity cannot be read.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path, bool follow_links,
                                          bool* is_link = nullptr);
std::optional<FileIdentity> file_identity(const std::string& utf8_path, bool follow_links,
                                          bool* is_link = nullptr);

}  // namespace quillmere
