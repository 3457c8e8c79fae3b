// Loading a rule file: the one reader behind the window's and the batch tool's rule files.
#pragma once

#include <string>

#include "rule_sets/rule_document.h"
#include "rule_sets/rule_file_errors.h"

namespace quillmere {

// The bytes of the file at `path` (UTF-8 path text) as they are, a byte-order mark
// included. Throws RuleFileError (RuleFileUnreadable, with the path) when the file cannot
// be read.
std::string read_rule_file_bytes(const std::string& path);

// Reads the file at `path` and parses it as parse_rule_file does. Throws RuleFileError,
// with the path: RuleFileUnreadable when the file cannot be read, else parse_rule_file's
// problems.
RuleDocument load_rule_file(const std::string& path, RuleFileStrictness strictness);

// The rules of the file at `path`, as load_rule_file(path, strictness).rules() gives them
// and with the same problems (see parse_rules: a glossary is read without a document).
RuleSet load_rules(const std::string& path, RuleFileStrictness strictness);

// A rule file as load_rule_file reads it, with the bytes it was parsed from (so that a
// later write can tell whether someone else changed the file in between).
struct LoadedRuleFile {
  std::string bytes;
  RuleDocument document;
};
LoadedRuleFile read_rule_file(const std::string& path, RuleFileStrictness strictness);

}  // namespace quillmere
