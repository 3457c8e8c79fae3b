// Loading a rule file: the one reader behind the window's and the batch tool's rule files.
#pragma once

#include <string>

#include "rule_sets/rule_document.h"
#include "rule_sets/rule_file_errors.h"

namespace quillmere {

// Reads the file at `path` (UTF-8 path text) and parses it as parse_rule_file does.
// Throws RuleFileError: of kind unreadable, with the file error's description as detail,
// when the file cannot be read; otherwise of parse_rule_file's kinds, carrying the path
// and the bytes read.
RuleDocument load_rule_file(const std::string& path, RuleFileStrictness strictness);

// A rule file as load_rule_file reads it, with the bytes it was parsed from (so that a
// later write can tell whether someone else changed the file in between).
struct LoadedRuleFile {
  std::string bytes;
  RuleDocument document;
};
LoadedRuleFile read_rule_file(const std::string& path, RuleFileStrictness strictness);

}  // namespace quillmere
