// The regex engine's compile errors in Chinese, and how a failing rule is named.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "messages/pattern_error_text.h"

#include <pcre2.h>

namespace quillmere {

namespace {

// Maps the common PCRE2 compile error codes to fixed Chinese sentences. Any code not listed yields
// nullptr, which pattern_error_text takes as the signal to fall back on the engine's own text.
const char* known_error_text(int code) {
  switch (code) {
    case PCRE2_ERROR_END_BACKSLASH: return "末尾是单独的反斜杠";
    case PCRE2_ERROR_END_BACKSLASH_C: return "\\c 之后缺少字符";
    case PCRE2_ERROR_UNKNOWN_ESCAPE: return "反斜杠之后的字符无法识别";
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER: return "{} 量词中的两个数字前大后小";
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG: return "{} 量词中的数字太大";
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET: return "字符类缺少结尾的 ]";
    case PCRE2_ERROR_ESCAPE_INVALID_IN_CLASS: return "字符类中不能使用这个转义";
    case PCRE2_ERROR_CLASS_RANGE_ORDER: return "字符类中的范围前大后小";
    case PCRE2_ERROR_CLASS_INVALID_RANGE: return "字符类中的范围无效";
    case PCRE2_ERROR_QUANTIFIER_INVALID: return "量词前面没有可以重复的内容";
    case PCRE2_ERROR_INVALID_AFTER_PARENS_QUERY: return "(? 或 (?- 之后的字符无法识别";
    case PCRE2_ERROR_POSIX_CLASS_NOT_IN_CLASS: return "POSIX 字符类只能写在方括号中，如 [[:alpha:]]";
    case PCRE2_ERROR_UNKNOWN_POSIX_CLASS: return "未知的 POSIX 字符类名";
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS: return "缺少右括号 )";
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS: return "多余的右括号 )";
    case PCRE2_ERROR_MISSING_COMMENT_CLOSING: return "(?# 注释缺少结尾的 )";
    case PCRE2_ERROR_MISSING_CONDITION_CLOSING: return "条件分组的条件缺少右括号 )";
    case PCRE2_ERROR_TOO_MANY_CONDITION_BRANCHES: return "条件分组的分支超过两个";
    case PCRE2_ERROR_PARENTHESES_NEST_TOO_DEEP: return "括号嵌套过深";
    case PCRE2_ERROR_PATTERN_TOO_LARGE: return "正则表达式过大";
    case PCRE2_ERROR_HEAP_FAILED: return "内存不足";
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE: return "引用了不存在的分组";
    case PCRE2_ERROR_ZERO_RELATIVE_REFERENCE: return "相对的分组引用不能为 0";
    case PCRE2_ERROR_BAD_RELATIVE_REFERENCE: return "(?+ 或 (?- 之后应为数字";
    case PCRE2_ERROR_LOOKBEHIND_NOT_FIXED_LENGTH: return "后行断言 (?<= 或 (?<! 的长度不固定";
    case PCRE2_ERROR_LOOKBEHIND_TOO_LONG: return "后行断言过长";
    case PCRE2_ERROR_CODE_POINT_TOO_BIG: return "\\x{} 或 \\o{} 中的字符编码太大";
    case PCRE2_ERROR_UNSUPPORTED_ESCAPE_SEQUENCE:
      return "不支持 \\F、\\L、\\l、\\N{name}、\\U 和 \\u 这些转义";
    case PCRE2_ERROR_MISSING_NAME_TERMINATOR: return "分组名的写法不正确（缺少结尾的 > 或 '？）";
    case PCRE2_ERROR_DUPLICATE_SUBPATTERN_NAME: return "有两个分组同名";
    case PCRE2_ERROR_INVALID_SUBPATTERN_NAME: return "分组名不能以数字开头";
    case PCRE2_ERROR_SUBPATTERN_NAME_EXPECTED: return "此处应为分组名";
    case PCRE2_ERROR_MALFORMED_UNICODE_PROPERTY: return "\\p 或 \\P 的写法不正确";
    case PCRE2_ERROR_UNKNOWN_UNICODE_PROPERTY: return "\\p 或 \\P 之后是未知的属性名";
    case PCRE2_ERROR_BACKSLASH_G_SYNTAX: return "\\g 之后应为分组号，或用括号括起的分组名或分组号";
    case PCRE2_ERROR_BACKSLASH_K_SYNTAX: return "\\k 之后应为用括号括起的分组名";
    case PCRE2_ERROR_MISSING_OCTAL_OR_HEX_DIGITS: return "缺少八进制或十六进制数字";
    case PCRE2_ERROR_VERB_UNKNOWN: return "无法识别的 (*…) 写法";
    case PCRE2_ERROR_BACKSLASH_C_CALLER_DISABLED: return "不允许使用 \\C（它会把一个字符拆开）";
    case PCRE2_ERROR_BACKSLASH_K_IN_LOOKAROUND: return "断言中不能使用 \\K";
    case PCRE2_ERROR_TOO_MANY_CAPTURES: return "捕获分组过多";
    default: return nullptr;
  }
}

}  // namespace

std::string pattern_error_text(int code, std::string_view engine_text) {
  // A null pointer skips this branch, so a std::string is built only from one of the listed
  // literals.
  if (const char* words = known_error_text(code)) return words;
  // Unknown codes keep the engine's message wrapped in full-width parentheses, so the user still
  // sees why compilation failed.
  return "（PCRE2：" + std::string(engine_text) + "）";
}

std::string match_limit_text(int code, std::string_view engine_text) {
  // Returns just the limit's name rather than a sentence; the four named codes are the match-time
  // limit errors, and any other code falls back to the engine's text.
  switch (code) {
    case PCRE2_ERROR_MATCHLIMIT: return "匹配次数";
    case PCRE2_ERROR_DEPTHLIMIT: return "递归深度";
    case PCRE2_ERROR_HEAPLIMIT: return "内存";
    case PCRE2_ERROR_JIT_STACKLIMIT: return "JIT 栈";
    default: return "（PCRE2：" + std::string(engine_text) + "）";
  }
}

// Builds the label by copying find byte by byte while counting UTF-8 characters, so a cut never
// splits a multibyte character.
std::string rule_label(std::size_t rule, std::string_view find) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < find.size(); ++i) {
    const auto byte = static_cast<unsigned char>(find[i]);
    // A byte whose top two bits are 10 is a UTF-8 continuation byte, so only lead bytes and ASCII
    // count as characters. The post-increment compares the count before this character: with 30
    // already copied, the 31st character's lead byte triggers the cut. The label keeps exactly
    // kRuleFindShown characters plus "…", and a find of exactly 30 characters gets no "…".
    if ((byte & 0xC0) != 0x80 && characters++ == kRuleFindShown) {
      shown += "…";
      break;
    }
    // Escaping happens after counting, so a newline counts as one character though it shows as
    // two. Continuation bytes never equal these ASCII values and fall to default, so multibyte
    // characters are copied whole.
    switch (byte) {
      case '\n': shown += "\\n"; break;
      case '\r': shown += "\\r"; break;
      case '\t': shown += "\\t"; break;
      default: shown += find[i];
    }
  }
  // The number is printed as passed, with no offset added. For example, rule 3 with find "a<tab>b"
  // gives 规则 3「a\tb」.
  return "规则 " + std::to_string(rule) + "「" + shown + "」";
}

}  // namespace quillmere
