// The last-import record: the rule file it names, and the rule file it makes active.
#pragma once

#include <optional>
#include <string>

namespace quillmere {

// The "last_imported_rule_file" text of "last_config.json" in the working directory.
// Nothing when the record is missing, unreadable, not strict UTF-8 (a leading byte-order
// mark is skipped), nested deeper than kJsonNestingLimit, not JSON, not an object, or its
// member is missing or not a text. An empty text is returned as it is.
std::optional<std::string> recorded_rule_file() noexcept;

// The active rule file of the working directory for the batch tool: the file named by
// the record when that names an existing file that loads as text_rules, else "txtmd.json".
std::string batch_default_rule_file() noexcept;

}  // namespace quillmere
