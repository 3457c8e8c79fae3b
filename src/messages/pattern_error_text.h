// The regex engine's compile errors in Chinese, and how a failing rule is named.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

// The words for a compile error of the regex engine, by its error code: ours for the
// common ones, else "（PCRE2：" + the engine's own text + "）".
std::string pattern_error_text(int code, std::string_view engine_text);

// Which of the engine's limits a match attempt ran past, by the engine's error code:
// "匹配次数", "递归深度", "内存", "JIT 栈"; else "（PCRE2：" + its text + "）".
std::string match_limit_text(int code, std::string_view engine_text);

// "规则 3「find」": the rule's number (from 1) and its find text as written, cut after
// kRuleFindShown characters ("…" marks the cut) and with line breaks and tabs shown as
// \n, \r and \t so that the description stays on one line.
inline constexpr std::size_t kRuleFindShown = 30;
std::string rule_label(std::size_t rule, std::string_view find);

}  // namespace quillmere
