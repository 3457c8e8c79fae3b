// Keeping the bytes of a rule file that failed to load, before anything writes over it.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// Writes `bytes` to a new file beside `path` and returns that file's path: path + ".bak",
// or path + ".bak.1", ".bak.2", ... when that name is taken. An existing backup is never
// overwritten; one that already holds exactly these bytes is reused. Throws FileError.
std::string back_up_file_bytes(const std::string& path, std::string_view bytes);

}  // namespace quillmere
