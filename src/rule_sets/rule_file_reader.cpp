// Reading a rule file for the batch tool.
#include "rule_sets/rule_file_reader.h"

#include <nlohmann/json.hpp>

#include "engine/file_io.h"

namespace quillmere {

RuleSet read_rule_file_strict(const std::string& path) {
  std::string bytes;
  try {
    bytes = read_file_bytes(path);
  } catch (const FileError& e) {
    throw RuleFileError(e.what());
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(bytes);
  } catch (const nlohmann::json::exception& e) {
    throw RuleFileError(path + ": 不是有效的 JSON: " + e.what());
  }
  if (!doc.is_object() || !doc.contains("rules") || !doc["rules"].is_array())
    throw RuleFileError(path + ": JSON 文件格式不正确");
  RuleSet rules;
  for (const auto& item : doc["rules"]) {
    if (!item.is_object() || !item.contains("find") || !item.contains("replace"))
      throw RuleFileError(path + ": JSON 文件格式不正确");
    if (!item["find"].is_string() || !item["replace"].is_string())
      throw RuleFileError(path + ": \"find\" 和 \"replace\" 必须是字符串");
    rules.push_back({item["find"].get<std::string>(), item["replace"].get<std::string>()});
  }
  return rules;
}

std::string batch_default_rule_file() {
  try {
    const auto record = nlohmann::json::parse(read_file_bytes("last_config.json"));
    if (record.is_object() && record.contains("last_imported_rule_file") &&
        record["last_imported_rule_file"].is_string()) {
      const auto path = record["last_imported_rule_file"].get<std::string>();
      if (!path.empty() && path_exists(path)) {
        read_rule_file_strict(path);
        return path;
      }
    }
  } catch (const std::exception&) {
    // A missing or broken record, or a rule file that does not load: use the default.
  }
  return "txtmd.json";
}

}  // namespace quillmere
