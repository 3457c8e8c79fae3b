// Whether the files of a run can be converted in any order.
#include "engine/conversion_run.h"

#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "engine/output_copy.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quillmere {

bool paths_are_independent(const std::vector<std::string>& paths) {
#ifdef _WIN32
  (void)paths;
  return false;
#else
  // A path and its output copy share a folder: the folder is resolved once (links and
  // all), and the names are compared within it. Links at the names themselves are caught
  // by the identities of the files that exist.
  std::map<std::string, std::string> resolved_folders;
  std::set<std::string> names;
  std::set<std::pair<dev_t, ino_t> > files;
  auto add = [&](const std::string& folder, std::string_view name, const std::string& path) {
    if (name.empty() || name == "." || name == "..") return false;
    if (!names.insert(folder + "/" + std::string(name)).second) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 || files.insert({st.st_dev, st.st_ino}).second;
  };
  for (const std::string& path : paths) {
    const size_t slash = path.rfind('/');
    const std::string folder_text = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    auto [entry, inserted] = resolved_folders.try_emplace(folder_text);
    if (inserted) {
      std::error_code ec;
      const auto folder =
          std::filesystem::weakly_canonical(std::filesystem::absolute(folder_text, ec), ec);
      if (ec) return false;
      entry->second = folder.string();
    }
    const std::string output = output_copy_path(path);
    const std::string_view name = std::string_view(path).substr(slash + 1);
    const std::string_view output_name = std::string_view(output).substr(slash + 1);
    if (!add(entry->second, name, path) || !add(entry->second, output_name, output)) return false;
  }
  return true;
#endif
}

}  // namespace quillmere
