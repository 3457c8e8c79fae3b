// Whether copies can go into a chosen output folder: it is there, it is a folder, and a
// file can be made in it. Asked when the folder is chosen and before a run reads any file,
// so that a folder that cannot take the copies is said once instead of by every file.
#pragma once

#include <optional>
#include <string_view>

#include "engine/failure.h"

namespace quillmere {

struct OutputFolderState {
  enum class Kind {
    usable,
    missing,       // nothing at the path
    not_a_folder,  // a file or something else is there
    not_writable,  // a file could not be made in it; `why` says what the system said
  };
  Kind kind = Kind::usable;
  SystemError why;
};

// Looks at the folder; for one that is there, makes and removes a small file in it (the
// only test that tells the truth also for the superuser, read-only mounts and the access
// lists of Windows). The file is named as a temporary file (fs/file_io.h), so one left
// behind by a crash is recognised.
OutputFolderState check_output_folder(std::string_view folder);

// Makes the folder, with the folders above it that are missing; nothing when that
// worked, else the system's reason.
std::optional<SystemError> create_output_folder(std::string_view folder);

}  // namespace quillmere
