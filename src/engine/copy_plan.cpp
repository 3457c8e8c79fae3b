// Where the copies of a run go, and what keeps a file from writing its copy.
#include "engine/copy_plan.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "engine/output_copy.h"
#include "fs/file_identity.h"
#include "fs/file_io.h"

namespace quillmere {

namespace {

// A listed path as the files it stands for: the file it leads to, and where it is a link
// the link itself too (replacing the link loses it as well). Nothing for a path that does
// not exist, a link that leads nowhere included.
struct ListedFile {
  std::optional<FileIdentity> file;
  std::optional<FileIdentity> link;
};

// The entry at the path itself: a link there is not followed.
std::optional<FileIdentity> entry_identity(const std::string& path) {
  return file_identity(path, false);
}

ListedFile listed_file(const std::string& path) {
  bool is_link = false;
  const auto entry = file_identity(path, false, &is_link);
  if (!entry) return {};
  if (!is_link) return {entry, std::nullopt};
  const auto file = file_identity(path, true);
  if (!file) return {};
  return {file, entry};
}

bool same_source(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  const auto lexical = [&](const std::string& p) {
    return std::filesystem::absolute(native_path(p), ec).lexically_normal();
  };
  if (lexical(a) == lexical(b) && !ec) return true;
  return std::filesystem::equivalent(native_path(a), native_path(b), ec) && !ec;
}

// Copies compared by name; names that differ only in ASCII case are one file on Windows.
std::string copy_key(const std::string& copy) {
#ifdef _WIN32
  std::error_code ec;
  std::string key = std::filesystem::absolute(native_path(copy), ec).lexically_normal().string();
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
#else
  std::error_code ec;
  return std::filesystem::absolute(native_path(copy), ec).lexically_normal().string();
#endif
}

}  // namespace

CopyPlan::CopyPlan(const std::vector<std::string>& paths, const ConversionOptions& options)
    : paths_(paths), copy_keys_(paths.size()), replaces_(paths.size()), checked_(paths.size()) {
  copies_.reserve(paths.size());
  for (const std::string& path : paths) {
    if (!options.output_folder) {
      copies_.push_back(output_copy_path(path));
      continue;
    }
    const auto place = options.copy_places.find(path);
    copies_.push_back(output_copy_path_in(
        *options.output_folder, path,
        place == options.copy_places.end() ? std::string_view{} : std::string_view(place->second),
        options.keep_names));
  }

  // The run's paths that exist, as the files they are: a listed link stands both for
  // itself (replacing it loses the link) and for the file it leads to. A copy is compared
  // as the entry it replaces: a link at a copy's name is replaced itself, so the file it
  // leads to is not at stake.
  std::map<FileIdentity, std::size_t> sources;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const ListedFile listed = listed_file(paths[i]);
    if (listed.file) sources.try_emplace(*listed.file, i);
    if (listed.link) sources.try_emplace(*listed.link, i);
  }
  if (!sources.empty()) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const auto entry = entry_identity(copies_[i]);
      if (!entry) continue;
      const auto source = sources.find(*entry);
      if (source == sources.end()) continue;
      replaces_[i] = Failure{CopyIsSource{copies_[i], paths[source->second]}, {}};
      checked_[i] = true;
    }
  }

  // Copy names shared by several paths: who takes the name is settled as the files end.
  std::map<std::string, std::size_t> first_with_key;
  std::vector<std::string> keys;
  keys.reserve(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    keys.push_back(copy_key(copies_[i]));
    const auto [first, inserted] = first_with_key.try_emplace(keys.back(), i);
    if (inserted) continue;
    copy_keys_[first->second] = keys[first->second];
    copy_keys_[i] = keys.back();
    checked_[first->second] = checked_[i] = true;
    copy_names_shared_ = true;
  }
}

std::optional<Failure> CopyPlan::refusal(std::size_t i) const {
  if (replaces_[i]) return replaces_[i];
  if (copy_keys_[i].empty()) return std::nullopt;
  const auto taken = taken_.find(copy_keys_[i]);
  if (taken == taken_.end() || same_source(paths_[taken->second], paths_[i])) return std::nullopt;
  return Failure{CopyNameClash{copies_[i], paths_[taken->second]}, {}};
}

void CopyPlan::file_ended(std::size_t i, const FileOutcome& outcome) {
  if (!copy_keys_[i].empty() && outcome.converted()) taken_.try_emplace(copy_keys_[i], i);
}

}  // namespace quillmere
