// The program's own executable file, as the operating system reports it.
#pragma once

#include <filesystem>

namespace quillmere::desktop {

// Absolute path of the running executable; throws std::runtime_error when the system
// cannot tell.
std::filesystem::path own_executable_file();

}  // namespace quillmere::desktop
