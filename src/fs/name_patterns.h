// File-name patterns as the user writes them: "*.txt;*.md;*.log", matched without regard
// to ASCII case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The patterns a folder's walk takes by default: the import dialog's supported types.
inline constexpr std::string_view kDefaultFilePatterns = "*.txt;*.md;*.html;*.csv;*.json";

class NamePatterns {
 public:
  NamePatterns() = default;
  // Patterns separated by ';'; white space around each is dropped, empty ones are passed
  // over. In a pattern '*' stands for any run of characters (none too) and '?' for one
  // character; every other character stands for itself, ASCII letters in either case.
  explicit NamePatterns(std::string_view text);

  // Whether the file name (a name, not a path) matches one of the patterns.
  bool matches(std::string_view name) const;
  bool empty() const noexcept { return patterns_.empty(); }
  const std::vector<std::string>& patterns() const noexcept { return patterns_; }

 private:
  std::vector<std::string> patterns_;
};

// What a folder's walk takes: the files whose names match `include` (every file when it
// has no pattern) and no pattern of `exclude`.
struct NameFilter {
  NamePatterns include{kDefaultFilePatterns};
  NamePatterns exclude;

  bool takes(std::string_view name) const {
    return (include.empty() || include.matches(name)) && !exclude.matches(name);
  }
};

}  // namespace quillmere
