// Reading the last-import record.
#include "rule_sets/rule_file_names.h"

#include "engine/file_io.h"
#include "rule_sets/rule_file_parsing.h"

namespace quillmere {

// Every way the record can fail to name a file yields nothing rather than an error: the file is
// missing or unreadable, is not UTF-8 or JSON, is not an object, or lacks a string member. An
// empty string is returned as is, so callers must check for it.
std::optional<std::string> recorded_rule_file() {
  const std::string record_path(kLastImportRecordFile);
  if (!path_exists(record_path)) return std::nullopt;
  try {
    const nlohmann::ordered_json record = parse_json_text(read_file_bytes(record_path));
    if (!record.is_object()) return std::nullopt;
    const auto member = record.find("last_imported_rule_file");
    if (member == record.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
  } catch (const FileError&) {
    return std::nullopt;
  } catch (const RuleFileParseError&) {
    return std::nullopt;
  }
}

}  // namespace quillmere
