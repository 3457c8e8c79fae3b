// Path texts of the file list: normalisation and folder part.
#include "app/window/path_text.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quillmere {
namespace {

struct SplitRoot {
  std::string drive;  // "C:", "\\server\share" or empty
  std::string root;   // the separator after the drive, or empty
  std::string rest;
};

// Whether a path that starts with `text` has a drive prefix ("C:", also "C:name").
bool reads_as_drive(std::string_view text) {
  return text.size() > 1 && text[0] != '\\' && text[1] == ':';
}

// Splits a path whose separators are all backslashes into drive, root and the rest.
SplitRoot split_windows_root(const std::string& p) {
  if (!p.empty() && p[0] == '\\') {
    if (p.size() > 1 && p[1] == '\\') {
      // A network path \\server\share (also \\?\UNC\server\share), or a device \\.\name.
      std::string head = p.substr(0, 8);
      std::transform(head.begin(), head.end(), head.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      const std::size_t start = head == "\\\\?\\UNC\\" ? 8 : 2;
      const std::size_t server_end = p.find('\\', start);
      if (server_end == std::string::npos) return {p, "", ""};
      const std::size_t share_end = p.find('\\', server_end + 1);
      if (share_end == std::string::npos) return {p, "", ""};
      return {p.substr(0, share_end), "\\", p.substr(share_end + 1)};
    }
    return {"", "\\", p.substr(1)};
  }
  if (reads_as_drive(p)) {
    if (p.size() > 2 && p[2] == '\\') return {p.substr(0, 2), "\\", p.substr(3)};
    return {p.substr(0, 2), "", p.substr(2)};
  }
  return {"", "", p};
}

// Drops empty and "." components and resolves "..": a ".." after a root at the start goes,
// a ".." at the start of a relative path stays.
std::vector<std::string> resolved_components(const std::string& rest, char separator, bool rooted) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find(separator, start);
    if (end == std::string::npos) end = rest.size();
    std::string component = rest.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!components.empty() && components.back() != "..") {
        components.pop_back();
        continue;
      }
      if (components.empty() && rooted) continue;
    }
    components.push_back(std::move(component));
  }
  return components;
}

std::string joined(const std::vector<std::string>& components, char separator) {
  std::string text;
  for (const std::string& component : components) {
    if (!text.empty()) text += separator;
    text += component;
  }
  return text;
}

// Everything before the last separator, with the separators before it taken off unless
// nothing but separators is left.
std::string head_before_last_separator(std::string_view rest, char separator) {
  std::size_t i = rest.size();
  while (i > 0 && rest[i - 1] != separator) --i;
  std::string_view head = rest.substr(0, i);
  std::size_t kept = head.size();
  while (kept > 0 && head[kept - 1] == separator) --kept;
  return std::string(kept > 0 ? head.substr(0, kept) : head);
}

}  // namespace

std::string normalize_windows_path(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '/', '\\');
  SplitRoot parts = split_windows_root(p);
  const std::string prefix = parts.drive + parts.root;
  std::vector<std::string> components = resolved_components(parts.rest, '\\', !parts.root.empty());
  if (prefix.empty() && components.empty()) return ".";
  // A name such as "C:" that ends up first in a relative path (a\..\C:\x) is still a name:
  // a leading ".\" keeps it from reading as a drive.
  if (prefix.empty() && reads_as_drive(components.front())) return ".\\" + joined(components, '\\');
  return prefix + joined(components, '\\');
}

std::string normalize_posix_path(std::string_view path) {
  const bool rooted = !path.empty() && path.front() == '/';
  std::vector<std::string> components = resolved_components(std::string(path), '/', rooted);
  std::string text = rooted ? "/" : "";
  text += joined(components, '/');
  return text.empty() ? "." : text;
}

std::string normalize_path(std::string_view path) {
#ifdef _WIN32
  return normalize_windows_path(path);
#else
  return normalize_posix_path(path);
#endif
}

std::optional<std::string> windows_folder_part(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '/', '\\');
  SplitRoot parts = split_windows_root(p);
  std::string folder = parts.drive + head_before_last_separator(parts.root + parts.rest, '\\');
  if (folder.empty()) return std::nullopt;
  return folder;
}

std::optional<std::string> posix_folder_part(std::string_view path) {
  std::string folder = head_before_last_separator(path, '/');
  if (folder.empty()) return std::nullopt;
  return folder;
}

std::optional<std::string> folder_part(std::string_view path) {
#ifdef _WIN32
  return windows_folder_part(path);
#else
  return posix_folder_part(path);
#endif
}

}  // namespace quillmere
