// The batch tool's words for every rule file it cannot use.
#include "cli/rule_file_messages.h"

#include <gtest/gtest.h>

#include "rule_sets/rule_file_loading.h"
#include "support/temp_dir.h"

namespace quillmere::testing {
namespace {

// Turns a rule file into the batch tool's message for it. An accepted file (under text_rules
// strictness) gives an empty string. A RuleFileError gives rule_file_problem_text of it. Any other
// exception escapes and fails the test.
std::string failure_of(const std::string& path) {
  try {
    load_rule_file(path, RuleFileStrictness::text_rules);
    return "";
  } catch (const RuleFileError& e) {
    return cli::rule_file_problem_text(e);
  }
}

// Every message starts with the path and ": ". A missing "replace" key and a top-level array both
// count as a badly formed file. Depth is reported at the byte that breaks it: "[" plus 64 more
// makes 65 open brackets, so byte 65 opens level 65, one past the limit of 64.
TEST(BatchRuleFileProblemText, NamesTheFileAndTheProblem) {
  TempDir dir;
  const std::string p = dir.file("r.json");
  const std::pair<std::string, std::string> cases[] = {
      {R"({"rules": [{"find": 5, "replace": "x"}]})", p + ": \"find\" 和 \"replace\" 必须是字符串"},
      {R"({"rules": [{"find": "a", "replace": null}]})",
       p + ": \"find\" 和 \"replace\" 必须是字符串"},
      {R"({"rules": [{"find": "a"}]})", p + ": JSON 文件格式不正确"},
      {"[]", p + ": JSON 文件格式不正确"},
      {"{\"rules\": [{\"find\": \"\xD6\xD0\", \"replace\": \"x\"}]}",
       p + ": 不是有效的 JSON: 不是有效的 UTF-8 文本（第 22 字节）"},
      {"[" + std::string(64, '[') + std::string(65, ']'),
       p + ": 不是可用的 JSON: 嵌套超过 64 层（第 65 字节）"},
  };
  for (const auto& [bytes, message] : cases) {
    write_bytes(p, bytes);
    EXPECT_EQ(failure_of(p), message);
  }
  // The parser's own text follows the prefix, so only the start is compared. A file that cannot be
  // opened has no path prefix and starts with its own words instead.
  write_bytes(p, "{");
  EXPECT_TRUE(failure_of(p).starts_with(p + ": 不是有效的 JSON: [json.exception.parse_error"));
  EXPECT_TRUE(failure_of(dir.file("missing.json")).starts_with("无法打开 "));
}

}  // namespace
}  // namespace quillmere::testing
