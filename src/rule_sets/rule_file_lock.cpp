// Serialising the edits of one rule file: where its lock file is.
#include "rule_sets/rule_file_lock.h"

namespace quillmere {

std::string rule_file_lock_path(const std::string& rule_file) {
  return resolve_link_target(rule_file) + std::string(kRuleFileLockSuffix);
}

}  // namespace quillmere
