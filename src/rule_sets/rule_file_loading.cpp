// Loading a rule file: reading its bytes, then parsing them at the strictness asked for.
#include "rule_sets/rule_file_loading.h"

#include "fs/file_io.h"

namespace quillmere {

RuleDocument load_rule_file(const std::string& path, RuleFileStrictness strictness) {
  return read_rule_file(path, strictness).document;
}

LoadedRuleFile read_rule_file(const std::string& path, RuleFileStrictness strictness) {
  std::string bytes;
  try {
    bytes = read_file_bytes(path);
  } catch (const FileError& e) {
    RuleFileError error(RuleFileError::Kind::unreadable, e.what());
    error.set_file_failure(e.failure());
    error.set_file(path, {});
    throw error;
  }
  try {
    RuleDocument document = parse_rule_file(bytes, strictness);
    return LoadedRuleFile{std::move(bytes), std::move(document)};
  } catch (RuleFileError& e) {
    e.set_file(path, std::move(bytes));
    throw;
  }
}

}  // namespace quillmere
