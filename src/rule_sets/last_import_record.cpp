// The last-import record: reading the rule file it names.
#include "rule_sets/last_import_record.h"

#include <nlohmann/json.hpp>

#include "fs/file_io.h"
#include "rule_sets/json_nesting.h"
#include "rule_sets/rule_file_loading.h"
#include "rule_sets/rule_file_names.h"
#include "text/utf8_bom.h"
#include "text/utf8_check.h"

namespace quillmere {

std::optional<std::string> recorded_rule_file() noexcept {
  const std::string record_path(kLastImportRecordFile);
  if (!path_exists(record_path)) return std::nullopt;
  std::string bytes;
  try {
    bytes = read_file_bytes(record_path);
  } catch (const FileError&) {
    return std::nullopt;
  }
  const std::string_view text = skip_utf8_bom(bytes);
  if (find_invalid_utf8(text) || first_byte_past_nesting_limit(text)) return std::nullopt;
  const nlohmann::ordered_json record =
      nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!record.is_object()) return std::nullopt;  // also what a text that is not JSON gives
  const auto member = record.find("last_imported_rule_file");
  if (member == record.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

std::string batch_default_rule_file() noexcept {
  const std::optional<std::string> path = recorded_rule_file();
  if (path && !path->empty() && path_exists(*path)) {
    try {
      (void)load_rules(*path, RuleFileStrictness::text_rules);
      return *path;
    } catch (const RuleFileError&) {
      // A rule file that does not load: use the default.
    }
  }
  return std::string(kDefaultRuleFile);
}

}  // namespace quillmere
