// Whether the files of a run can be converted in any order.
#include "engine/conversion_run.h"

#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "fs/file_identity.h"

namespace quillmere {

bool paths_are_independent(const std::vector<std::string>& paths,
                           const std::vector<std::string>& copies) {
#ifdef _WIN32
  (void)paths;
  (void)copies;
  return false;
#else
  // Each folder is resolved once (links and all), and the names are compared within it.
  // Links at the names themselves are caught by the identities of the files that exist.
  std::map<std::string, std::string> resolved_folders;
  std::set<std::string> names;
  std::set<FileIdentity> files;
  auto add = [&](const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder_text = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string_view name = std::string_view(path).substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    auto [entry, inserted] = resolved_folders.try_emplace(folder_text);
    if (inserted) {
      std::error_code ec;
      const auto folder =
          std::filesystem::weakly_canonical(std::filesystem::absolute(folder_text, ec), ec);
      if (ec) return false;
      entry->second = folder.string();
    }
    if (!names.insert(entry->second + "/" + std::string(name)).second) return false;
    const auto file = file_identity(path, true);
    return !file || files.insert(*file).second;
  };
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!add(paths[i]) || !add(copies[i])) return false;
  }
  return true;
#endif
}

}  // namespace quillmere
