// Where the copies of a run go, and what keeps a file from writing its copy.
#include "engine/copy_plan.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "engine/file_io.h"
#include "engine/output_copy.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace quillmere {

namespace {

// What tells one file from another whatever name it is reached by: its device (or volume)
// and its number there.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

// A listed path as the files it stands for: the file it leads to, and where it is a link
// the link itself too (replacing the link loses it as well). Nothing for a path that does
// not exist, a link that leads nowhere included.
struct ListedFile {
  std::optional<FileIdentity> file;
  std::optional<FileIdentity> link;
};

#ifdef _WIN32
// The file at the path, or with `follow_links` false the entry itself (a link there is not
// followed); `is_link` says whether that entry is a link (a reparse point).
std::optional<FileIdentity> identity_of(const std::string& path, bool follow_links,
                                        bool* is_link = nullptr) {
  const DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = CreateFileW(native_path(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  if (is_link) *is_link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::optional<FileIdentity> entry_identity(const std::string& path) {
  return identity_of(path, false);
}

ListedFile listed_file(const std::string& path) {
  bool is_link = false;
  const auto entry = identity_of(path, false, &is_link);
  if (!entry) return {};
  if (!is_link) return {entry, std::nullopt};
  const auto file = identity_of(path, true);
  if (!file) return {};
  return {file, entry};
}
#else
FileIdentity identity_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The entry at the path itself: a link there is not followed.
std::optional<FileIdentity> entry_identity(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return identity_of(st);
}

ListedFile listed_file(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (!S_ISLNK(st.st_mode)) return {identity_of(st), std::nullopt};
  const FileIdentity link = identity_of(st);
  if (::stat(path.c_str(), &st) != 0) return {};
  return {identity_of(st), link};
}
#endif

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
    copies_.push_back(options.output_folder ? output_copy_path_in(*options.output_folder, path)
                                            : output_copy_path(path));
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
      replaces_[i] = Failure{FailureKind::copy_is_source, paths[source->second], copies_[i], 0};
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
  return Failure{FailureKind::copy_name_clash, paths_[taken->second], copies_[i], 0};
}

void CopyPlan::file_ended(std::size_t i, const FileOutcome& outcome) {
  if (!copy_keys_[i].empty() && outcome.converted()) taken_.try_emplace(copy_keys_[i], i);
}

}  // namespace quillmere
