// Temporary files that a killed save left behind: finding the old ones and removing them.
#include "app/rule_list/stale_temporary_files.h"

#include "fs/file_io.h"

namespace quillmere {

int remove_stale_temporary_files(const std::filesystem::path& folder, std::chrono::seconds age) {
  namespace fs = std::filesystem;
  const fs::file_time_type cut_off = fs::file_time_type::clock::now() - age;
  int removed = 0;
  std::error_code ec;
  // Passing `ec` to the iterator and to increment means a folder that cannot be opened or read
  // ends the loop quietly instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::u8string name = it->path().filename().u8string();
    if (!is_temporary_file_name(std::string(name.begin(), name.end()))) continue;
    std::error_code entry_ec;
    // is_regular_file follows links, so the symlink check is what keeps links to regular files
    // from being removed.
    if (!it->is_regular_file(entry_ec) || it->is_symlink(entry_ec)) continue;
    const fs::file_time_type modified = fs::last_write_time(it->path(), entry_ec);
    // With the default age of 60 seconds, a file written 30 seconds ago is not before `cut_off`
    // and stays.
    if (entry_ec || modified >= cut_off) continue;
    if (fs::remove(it->path(), entry_ec)) ++removed;
  }
  return removed;
}

}  // namespace quillmere
