// The window's words for what went wrong with a rule file or a text to be written.
#pragma once

#include <string>

#include "rule_sets/rule_file_errors.h"

namespace quillmere {

// Why a rule file did not load: the file error's description (unreadable), "不是有效的
// UTF-8 文本（第 N 字节）", where and how the text is not JSON ("第 2 行第 1 列：意外的“}”，
// 应为值", see json_syntax_text), "JSON 文件格式不正确" (not a rule file), that "find" and
// "replace" must be texts, or "JSON 嵌套超过 64 层（第 N 字节）" (N at the bracket that opens
// the first level too many).
std::string rule_file_problem_text(const RuleFileError& error);

// "文本不是有效的 UTF-8（第 N 字节）", N counted from 1.
std::string rule_form_problem_text(const RuleFormError& error);

}  // namespace quillmere
