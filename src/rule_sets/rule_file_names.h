// The names of the default rule file and of the last-import record.
#pragma once

#include <string_view>

namespace quillmere {

// Both relative to the current working directory.
inline constexpr std::string_view kDefaultRuleFile = "txtmd.json";
inline constexpr std::string_view kLastImportRecordFile = "last_config.json";

}  // namespace quillmere
