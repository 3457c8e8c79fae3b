// The batch tool's words for a rule file it cannot use.
#include "cli/rule_file_messages.h"

#include "messages/failure_text.h"
#include "messages/rule_file_text.h"

namespace quillmere::cli {

std::string rule_file_problem_text(const RuleFileError& error) {
  using Kind = RuleFileError::Kind;
  switch (error.kind()) {
    case Kind::unreadable: {
      Failure failure = error.file_failure();
      failure.subject.clear();  // the line names the file already
      return describe(failure);
    }
    case Kind::not_utf8:
      return placed_text(error, "不是有效的 UTF-8 文本（第 " +
                                    std::to_string(error.byte_offset() + 1) + " 字节）");
    case Kind::too_deeply_nested:
      return placed_text(error, "JSON 嵌套超过 " + std::to_string(error.nesting_limit()) + " 层");
    case Kind::not_json:
      return json_syntax_text(error);
    case Kind::not_rule_file:
    case Kind::rule_not_text:
      return rule_file_shape_text(error);
  }
  return "JSON 文件格式不正确";
}

}  // namespace quillmere::cli
