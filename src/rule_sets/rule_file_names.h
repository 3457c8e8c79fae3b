// The names of the default rule file and of the last-import record, and reading the record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// Both relative to the current working directory.
inline constexpr std::string_view kDefaultRuleFile = "txtmd.json";
inline constexpr std::string_view kLastImportRecordFile = "last_config.json";

// The "last_imported_rule_file" text of "last_config.json". Nothing when the record is
// missing, unreadable, not strict UTF-8, not JSON, not an object, or its member is missing
// or not a text. An empty text is returned as it is.
std::optional<std::string> recorded_rule_file();

}  // namespace quillmere
