// Fuzz target: path normalisation by the Windows and the POSIX rules. Normalising twice is
// normalising once; a relative path stays relative; ".." never climbs above a root and is
// kept only at the start; a folder part is a beginning of the path.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/path_text.h"
#include "fuzz_check.h"

namespace {

std::vector<std::string_view> components_of(std::string_view path, char separator) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(separator, start);
    if (end == std::string_view::npos) end = path.size();
    components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// No ".." after anything but "..", and none at all in a rooted path.
bool climbs_only_at_start(std::string_view rest, char separator, bool rooted) {
  bool named = rooted;
  for (const std::string_view component : components_of(rest, separator)) {
    if (component == "..") {
      if (named) return false;
    } else {
      named = true;
    }
  }
  return true;
}

bool reads_as_drive(std::string_view path) {
  return path.size() > 1 && path[0] != '\\' && path[1] == ':';
}

void check_windows(std::string_view input) {
  std::string path(input);
  std::replace(path.begin(), path.end(), '/', '\\');
  const std::string normal = quillmere::normalize_windows_path(input);
  FUZZ_REQUIRE(quillmere::normalize_windows_path(normal) == normal);
  FUZZ_REQUIRE(!normal.empty());

  const bool network = path.starts_with("\\\\");
  if (!network && !reads_as_drive(path)) {
    const bool rooted = path.starts_with('\\');
    // Rooted stays rooted, relative stays relative: no drive ever appears.
    FUZZ_REQUIRE(!reads_as_drive(normal));
    FUZZ_REQUIRE(normal.starts_with('\\') == rooted);
    FUZZ_REQUIRE(!normal.starts_with("\\\\"));
    FUZZ_REQUIRE(climbs_only_at_start(rooted ? std::string_view(normal).substr(1) : normal, '\\', rooted));
  } else if (!network) {
    // The drive stays, and so does the root after it.
    FUZZ_REQUIRE(normal.substr(0, 2) == path.substr(0, 2));
    const bool rooted = path.size() > 2 && path[2] == '\\';
    FUZZ_REQUIRE((normal.size() > 2 && normal[2] == '\\') == rooted);
    const std::string_view rest = std::string_view(normal).substr(std::min<std::size_t>(normal.size(), rooted ? 3 : 2));
    FUZZ_REQUIRE(climbs_only_at_start(rest, '\\', rooted));
  }

  const std::optional<std::string> folder = quillmere::windows_folder_part(input);
  if (folder) FUZZ_REQUIRE(!folder->empty() && path.starts_with(*folder));
}

void check_posix(std::string_view path) {
  const std::string normal = quillmere::normalize_posix_path(path);
  FUZZ_REQUIRE(quillmere::normalize_posix_path(normal) == normal);
  const bool rooted = path.starts_with('/');
  FUZZ_REQUIRE(normal.starts_with('/') == rooted);
  FUZZ_REQUIRE(normal == "/" || !normal.starts_with("//"));
  FUZZ_REQUIRE(climbs_only_at_start(rooted ? std::string_view(normal).substr(1) : normal, '/', rooted));

  const std::optional<std::string> folder = quillmere::posix_folder_part(path);
  if (folder) FUZZ_REQUIRE(!folder->empty() && path.starts_with(*folder));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > quillmere::fuzz::kMaxInput) return 0;
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  check_windows(path);
  check_posix(path);
  return 0;
}
