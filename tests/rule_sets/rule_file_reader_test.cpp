// The batch tool's strict reader and its choice of the default rule file.
#include "rule_sets/rule_file_reader.h"

#include <gtest/gtest.h>

#include "rule_sets/rule_file_forms.h"
#include "support/temp_dir.h"

namespace quillmere::testing {
namespace {

// Returns the empty string when the file reads, so each case compares a whole message. Messages
// for a file that opens but fails begin with its path and ": ".
std::string failure_of(const std::string& path) {
  try {
    read_rule_file_strict(path);
    return "";
  } catch (const RuleFileError& e) {
    return e.what();
  }
}

TEST(ReadRuleFileStrict, ReadsValidFilesWithOrWithoutByteOrderMark) {
  TempDir dir;
  write_bytes(dir.file("a.json"), full_form({{"甲", "乙"}}));
  write_bytes(dir.file("b.json"), "\xEF\xBB\xBF" + full_form({{"甲", "乙"}}));
  EXPECT_EQ(read_rule_file_strict(dir.file("a.json")), (RuleSet{{"甲", "乙"}}));
  EXPECT_EQ(read_rule_file_strict(dir.file("b.json")), (RuleSet{{"甲", "乙"}}));
}

TEST(ReadRuleFileStrict, RefusesEveryUnusableFile) {
  TempDir dir;
  const std::string p = dir.file("r.json");
  // A "find" or "replace" of the wrong type gets its own message, while a missing "replace" counts
  // as a wrong shape. In the UTF-8 case, the first bad byte sits at offset 21, which the message
  // reports one-based as byte 22.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"rules": [{"find": 5, "replace": "x"}]})", p + ": \"find\" 和 \"replace\" 必须是字符串"},
      {R"({"rules": [{"find": "a", "replace": null}]})",
       p + ": \"find\" 和 \"replace\" 必须是字符串"},
      {R"({"rules": [{"find": "a"}]})", p + ": JSON 文件格式不正确"},
      {"[]", p + ": JSON 文件格式不正确"},
      {"{\"rules\": [{\"find\": \"\xD6\xD0\", \"replace\": \"x\"}]}",
       p + ": 不是有效的 JSON: 不是有效的 UTF-8 文本（第 22 字节）"},
  };
  for (const auto& [bytes, message] : cases) {
    write_bytes(p, bytes);
    EXPECT_EQ(failure_of(p), message);
  }
  write_bytes(p, "{");
  // A JSON syntax error appends the nlohmann exception text after the prefix.
  EXPECT_TRUE(failure_of(p).starts_with(p + ": 不是有效的 JSON: [json.exception.parse_error"));
  // A file that cannot be opened gets a different message, which does not begin with the path.
  EXPECT_TRUE(failure_of(dir.file("missing.json")).starts_with("无法打开 "));
}

// batch_default_rule_file reads the record in last_config.json from the working directory.
// ScopedWorkingDir moves the working directory to the temporary one, so relative names resolve
// there. With no record, the default name is returned.
TEST(BatchDefaultRuleFile, UsesTheRecordOnlyWhenItsFileLoads) {
  TempDir dir;
  ScopedWorkingDir cwd(dir.path());
  EXPECT_EQ(batch_default_rule_file(), "txtmd.json");

  write_bytes("good.json", full_form({{"a", "b"}}));
  write_bytes("loose.json", R"({"rules": [{"find": 1, "replace": "b"}]})");
  // The recorded file is used only if it passes the strict read. loose.json fails on its numeric
  // "find". A missing file, an empty name, a non-string value, a non-object record and unparseable
  // bytes all fall back to the default.
  const std::pair<std::string, std::string> cases[] = {
      {last_import_record_form("good.json"), "good.json"},
      {last_import_record_form("loose.json"), "txtmd.json"},
      {last_import_record_form("missing.json"), "txtmd.json"},
      {last_import_record_form(""), "txtmd.json"},
      {"{\"last_imported_rule_file\": 3}", "txtmd.json"},
      {"[\"good.json\"]", "txtmd.json"},
      {"garbage", "txtmd.json"},
  };
  for (const auto& [record, expected] : cases) {
    // Each case overwrites the record, so every check sees only its own record.
    write_bytes("last_config.json", record);
    EXPECT_EQ(batch_default_rule_file(), expected) << record;
  }
}

}  // namespace
}  // namespace quillmere::testing
