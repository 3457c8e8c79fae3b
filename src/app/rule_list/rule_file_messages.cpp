// The window's words for what went wrong with a rule file or a text to be written.
#include "app/rule_list/rule_file_messages.h"

#include "messages/failure_text.h"
#include "messages/rule_file_text.h"

namespace quillmere {

std::string rule_file_problem_text(const RuleFileError& error) {
  using Kind = RuleFileError::Kind;
  switch (error.kind()) {
    case Kind::unreadable:
      return describe(error.file_failure());
    case Kind::not_json:
      return json_syntax_text(error);
    case Kind::not_utf8:
      return "不是有效的 UTF-8 文本（第 " + std::to_string(error.byte_offset() + 1) + " 字节）";
    case Kind::not_rule_file:
      // A rule's member of the wrong type or value: which rule and which member.
      if (error.shape() == RuleFileError::Shape::member_invalid ||
          error.shape() == RuleFileError::Shape::delete_with_replace)
        return rule_file_shape_text(error);
      return "JSON 文件格式不正确";
    case Kind::rule_not_text:
      return "\"find\" 和 \"replace\" 必须是字符串";
    case Kind::too_deeply_nested:
      return "JSON 嵌套超过 " + std::to_string(error.nesting_limit()) + " 层（第 " +
             std::to_string(error.byte_offset() + 1) + " 字节）";
  }
  return error.what();
}

std::string rule_form_problem_text(const RuleFormError& error) {
  return "文本不是有效的 UTF-8（第 " + std::to_string(error.byte_offset() + 1) + " 字节）";
}

}  // namespace quillmere
