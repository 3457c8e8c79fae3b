// The batch tool's words for a rule file it cannot use.
#pragma once

#include <string>

#include "rule_sets/rule_file_errors.h"

namespace quillmere::cli {

// What is wrong with the rule file, naming it: the file error's description when it
// cannot be read, else PATH + ": " + the problem ("不是有效的 JSON: ...", "JSON 文件格式
// 不正确", "\"find\" 和 \"replace\" 必须是字符串", "不是可用的 JSON: 嵌套超过 64 层（第 N
// 字节）").
std::string rule_file_problem_text(const RuleFileError& error);

}  // namespace quillmere::cli
