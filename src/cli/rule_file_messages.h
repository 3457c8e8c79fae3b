// The batch tool's words for a rule file it cannot use.
#pragma once

#include <string>

#include "rule_sets/rule_file_errors.h"

namespace quillmere::cli {

// What is wrong with the rule file, for a line that names the file before it: why it could
// not be read ("无法打开: 文件或文件夹不存在"), else the place and the problem ("第 2 行第 1
// 列：意外的“}”，应为值", "第 1 行第 21 列：不是有效的 UTF-8 文本（第 22 字节）", "第 1 行第 65
// 列：JSON 嵌套超过 64 层", "JSON 文件格式不正确：没有 \"rules\" 数组", "第 3 条规则的
// \"find\" 不是字符串（...）").
std::string rule_file_problem_text(const RuleFileError& error);

}  // namespace quillmere::cli
