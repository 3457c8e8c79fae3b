// quillmere-batch's command line: raw arguments to checked options.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/conversion_run.h"

namespace quillmere::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BatchOptions {
  bool help = false;
  SearchMode mode = SearchMode::plain;     // --regex, --extended
  std::optional<std::string> rule_file;   // --rules FILE / --rules=FILE
  std::optional<std::string> output_dir;  // --output-dir DIR / --output-dir=DIR
  bool dry_run = false;                   // --dry-run: convert, write nothing, say what
  bool stats = false;                     // --stats: replacements per file and in all
  bool same_names = false;                // --same-names: copies without "OK" (with --output-dir)
  bool recursive = false;                 // -r / --recursive: folders are walked
  std::optional<std::string> include;     // --include PATTERNS (with -r)
  std::optional<std::string> exclude;     // --exclude PATTERNS (with -r)
  ReadChoice read_choice = ReadChoice::automatic;         // --encoding NAME
  OutputEncoding output_encoding = OutputEncoding::utf8;  // --output-encoding NAME
  LineBreakChoice line_breaks = LineBreakChoice::crlf;    // --line-breaks NAME
  std::vector<std::string> paths;         // used exactly as given; with -r a folder is walked
};

// Throws UsageError for an unknown option, a missing option value, a name of an encoding or
// of line breaks that is none of the listed ones, --regex with --extended, --include or
// --exclude without -r, --same-names without --output-dir, or no PATH.
BatchOptions parse_batch_options(const std::vector<std::string>& args);

extern const char* const kUsage;
// The line after a usage error, instead of the whole usage.
extern const char* const kUsageHint;

}  // namespace quillmere::cli
