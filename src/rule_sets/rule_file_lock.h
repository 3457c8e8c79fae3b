// Serialising the edits of one rule file: the lock file beside it.
#pragma once

#include <string>
#include <string_view>

#include "fs/file_io.h"
#include "fs/file_lock.h"

namespace quillmere {

inline constexpr std::string_view kRuleFileLockSuffix = ".lock";

// The lock file of a rule file: beside the file the path finally names (links followed,
// see resolve_link_target), named after it + ".lock" ("txtmd.json.lock").
std::string rule_file_lock_path(const std::string& rule_file);

// Held around each read-modify-write of a rule file, so that edits from two windows of
// one folder follow each other instead of one writing over the other's. Waits while
// another holder has it; nothing that shows a message box may run while it is held.
// Without a usable lock file the edit goes on unserialised (see FileLock).
class RuleFileLock {
 public:
  explicit RuleFileLock(const std::string& rule_file) : lock_(rule_file_lock_path(rule_file)) {}

 private:
  FileLock lock_;
};

}  // namespace quillmere
