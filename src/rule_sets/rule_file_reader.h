// Reading a rule file for the batch tool: strict, every failure described.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/rule.h"

namespace quillmere {

class RuleFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the rule file as strict UTF-8 (a leading byte-order mark is accepted), parses
// and validates it. A "find" or "replace" that is not a JSON string makes it unusable.
// Throws RuleFileError naming the problem.
RuleSet read_rule_file_strict(const std::string& path);

// The active rule file of the working directory: the file named by "last_config.json"
// when that names an existing file that loads, else "txtmd.json".
std::string batch_default_rule_file();

}  // namespace quillmere
