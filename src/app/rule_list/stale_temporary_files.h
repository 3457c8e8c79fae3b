// Temporary files that a killed save left behind: removing them at start-up.
#pragma once

#include <chrono>
#include <filesystem>

namespace quillmere {

// A temporary file this much older than now can no longer belong to a write in progress.
inline constexpr std::chrono::seconds kStaleTemporaryFileAge{60};

// Removes from `folder` (not from folders inside it) every regular file whose name
// is_temporary_file_name accepts and that was last modified more than `age` ago. Nothing
// else is touched: no other name, no link, no folder. A file that cannot be removed or
// whose time cannot be read stays. Returns how many files were removed.
int remove_stale_temporary_files(const std::filesystem::path& folder,
                                 std::chrono::seconds age = kStaleTemporaryFileAge);

}  // namespace quillmere
