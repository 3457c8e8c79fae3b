// Rule-file errors in the user's words, shared by the window and the batch tool: where in
// the file, what the JSON text got wrong, what the rule file's shape lacks.
#pragma once

#include <cstddef>
#include <string>

#include "rule_sets/rule_file_errors.h"

namespace quillmere {

// "第 2 行第 1 列"
std::string place_text(std::size_t line, std::size_t column);

// The words after the place of the error: "第 2 行第 1 列：" + words; the words alone when
// the error has no place.
std::string placed_text(const RuleFileError& error, const std::string& words);

// not_json: "第 2 行第 1 列：意外的“}”，应为值" (an empty file: "文件是空的").
std::string json_syntax_text(const RuleFileError& error);

// not_rule_file and rule_not_text: "JSON 文件格式不正确：没有 \"rules\" 数组",
// "第 3 条规则的 \"find\" 不是字符串（\"find\" 和 \"replace\" 必须是字符串）",
// "第 2 条规则的 \"mode\" 应为 \"plain\"、\"extended\" 或 \"pattern\"", ...
std::string rule_file_shape_text(const RuleFileError& error);

}  // namespace quillmere
