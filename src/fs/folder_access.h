// Folders a run writes into: whether one can be written, and the folders a copy's place
// needs made.
#pragma once

#include <optional>
#include <string_view>

#include "engine/failure.h"

namespace quillmere {

// Why nothing can be written into the folder, found by making a temporary file there
// (removed at once): the system's number, or an empty SystemError when it gave none.
// Nothing when a file could be made.
std::optional<SystemError> folder_write_refusal(std::string_view utf8_folder);

// Makes the folder and every missing folder above it. Throws FileError (a create
// failure on the folder) when one cannot be made or a file stands in the way.
void make_folders(std::string_view utf8_folder);

}  // namespace quillmere
