// Reading a rule file for the batch tool.
#include "rule_sets/rule_file_reader.h"

#include "engine/file_io.h"
#include "rule_sets/rule_file_names.h"
#include "rule_sets/rule_file_parsing.h"

namespace quillmere {

RuleSet read_rule_file_strict(const std::string& path) {
  std::string bytes;
  try {
    bytes = read_file_bytes(path);
  } catch (const FileError& e) {
    // An unreadable file keeps FileError's own message, with no path prefix added here.
    throw RuleFileError(e.what());
  }
  nlohmann::ordered_json document;
  try {
    document = parse_json_text(bytes);
  } catch (const RuleFileParseError& e) {
    throw RuleFileError(path + ": 不是有效的 JSON: " + e.what());
  }
  if (!is_valid_rule_file(document)) throw RuleFileError(path + ": JSON 文件格式不正确");
  // This check is stricter than is_valid_rule_file: one non-string "find" or "replace" rejects the
  // whole file. rules_of would instead have turned such a value into its JSON text.
  for (const auto& element : document["rules"]) {
    if (!element["find"].is_string() || !element["replace"].is_string())
      throw RuleFileError(path + ": \"find\" 和 \"replace\" 必须是字符串");
  }
  return rules_of(document);
}

std::string batch_default_rule_file() {
  const std::optional<std::string> path = recorded_rule_file();
  if (path && !path->empty() && path_exists(*path)) {
    try {
      // The file is fully loaded only to test it, and the rules are discarded. Any failure falls
      // back to kDefaultRuleFile, whether or not that file exists.
      read_rule_file_strict(*path);
      return *path;
    } catch (const RuleFileError&) {
      // A rule file that does not load: use the default.
    }
  }
  return std::string(kDefaultRuleFile);
}

}  // namespace quillmere
