// Loading a rule file: reading its bytes, then parsing them at the strictness asked for.
#include "rule_sets/rule_file_loading.h"

#include "fs/file_io.h"
#include "rule_sets/plain_rule_form.h"

namespace quillmere {

// A FileError from read_file_bytes comes back as a RuleFileError that keeps its failure and
// message and gains the path. The other loaders therefore need to add the path only to parse
// errors.
std::string read_rule_file_bytes(const std::string& path) {
  try {
    return read_file_bytes(path);
  } catch (const FileError& e) {
    RuleFileError error(RuleFileUnreadable{e.failure()}, e.what());
    error.set_path(path);
    throw error;
  }
}

RuleDocument load_rule_file(const std::string& path, RuleFileStrictness strictness) {
  return read_rule_file(path, strictness).document;
}

RuleSet load_rules(const std::string& path, RuleFileStrictness strictness) {
  const std::string bytes = read_rule_file_bytes(path);
  try {
    // Parse failures get the path added and are rethrown with a bare throw, so the caller receives
    // the same RuleFileError object with its kind intact.
    return parse_rules(bytes, strictness);
  } catch (RuleFileError& e) {
    e.set_path(path);
    throw;
  }
}

LoadedRuleFile read_rule_file(const std::string& path, RuleFileStrictness strictness) {
  // The bytes are read once and then moved into the result beside the document, so the stored
  // bytes are exactly the ones that were parsed.
  std::string bytes = read_rule_file_bytes(path);
  try {
    RuleDocument document = parse_rule_file(bytes, strictness);
    return LoadedRuleFile{std::move(bytes), std::move(document)};
  } catch (RuleFileError& e) {
    e.set_path(path);
    throw;
  }
}

}  // namespace quillmere
