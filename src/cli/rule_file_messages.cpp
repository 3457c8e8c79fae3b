// The batch tool's words for a rule file it cannot use.
#include "cli/rule_file_messages.h"

#include "messages/failure_text.h"

namespace quillmere::cli {

std::string rule_file_problem_text(const RuleFileError& error) {
  using Kind = RuleFileError::Kind;
  const std::string& path = error.path();
  switch (error.kind()) {
    case Kind::unreadable:
      return describe(error.file_failure());
    case Kind::not_utf8:
      return path + ": 不是有效的 JSON: 不是有效的 UTF-8 文本（第 " +
             std::to_string(error.byte_offset() + 1) + " 字节）";
    case Kind::not_json:
      return path + ": 不是有效的 JSON: " + error.detail();
    case Kind::not_rule_file:
      return path + ": JSON 文件格式不正确";
    case Kind::rule_not_text:
      return path + ": \"find\" 和 \"replace\" 必须是字符串";
    case Kind::too_deeply_nested:
      return path + ": 不是可用的 JSON: 嵌套超过 " + std::to_string(error.nesting_limit()) +
             " 层（第 " + std::to_string(error.byte_offset() + 1) + " 字节）";
  }
  return path + ": " + error.what();
}

}  // namespace quillmere::cli
