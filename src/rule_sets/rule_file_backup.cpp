// Keeping the bytes of a rule file that failed to load, before anything writes over it.
#include "rule_sets/rule_file_backup.h"

#include <filesystem>

#include "fs/file_io.h"

namespace quillmere {

std::string back_up_file_bytes(const std::string& path, std::string_view bytes) {
  for (int number = 0; number < 1000; ++number) {
    std::string candidate = path + ".bak";
    if (number != 0) candidate += '.' + std::to_string(number);
    if (path_exists(candidate)) {
      if (is_directory(candidate)) continue;
      try {
        if (read_file_bytes(candidate) == bytes) return candidate;
      } catch (const FileError&) {
        // An unreadable backup is left alone; try the next name.
      }
      continue;
    }
    try {
      if (create_file_exclusively(candidate, bytes)) return candidate;
    } catch (const FileError&) {
      // Do not leave a cut-off copy behind under the backup's name.
      std::error_code ec;
      std::filesystem::remove(native_path(candidate), ec);
      throw;
    }
  }
  throw FileError(NoFreeBackupName{path});
}

}  // namespace quillmere
