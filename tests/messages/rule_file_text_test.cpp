// Rule-file problems in words: the batch tool's for every rule file it cannot use (where,
// as line and column in characters, and what is wrong, without the file's name: the line
// names it), and the window's where they differ from it.
#include "messages/rule_file_text.h"

#include <gtest/gtest.h>

#include "rule_sets/rule_file_loading.h"
#include "support/temp_dir.h"

namespace quillmere::testing {
namespace {

std::string failure_of(const std::string& path,
                       RuleFileWording wording = RuleFileWording::batch) {
  try {
    load_rule_file(path, RuleFileStrictness::text_rules);
    return "";
  } catch (const RuleFileError& e) {
    return describe(e, wording);
  }
}

TEST(BatchRuleFileProblemText, SaysWhereAndWhatIsWrong) {
  TempDir dir;
  const std::string p = dir.file("r.json");
  const std::pair<std::string, std::string> cases[] = {
      // The shape of a rule file.
      {R"({"rules": [{"find": 5, "replace": "x"}]})",
       "第 1 条规则的 \"find\" 不是字符串（\"find\" 和 \"replace\" 必须是字符串）"},
      {R"({"rules": [{"find": "a", "replace": "b"}, {"find": "a", "replace": null}]})",
       "第 2 条规则的 \"replace\" 不是字符串（\"find\" 和 \"replace\" 必须是字符串）"},
      {R"({"rules": [{"find": "a"}]})", "JSON 文件格式不正确：第 1 条规则缺少 \"replace\""},
      {R"({"rules": [{"find": "a", "replace": "b"}, "x"]})",
       "JSON 文件格式不正确：第 2 条规则应为对象 {…}"},
      {"[]", "JSON 文件格式不正确：最外层应为对象 {…}"},
      {R"({"rule": []})", "JSON 文件格式不正确：没有 \"rules\" 数组"},
      {R"({"rules": {}})", "JSON 文件格式不正确：\"rules\" 应为数组 […]"},
      // A rule's known members of the wrong type or value.
      {R"({"rules": [{"find": "a", "replace": "b"}, {"find": "a", "replace": "b", "mode": "regex"}]})",
       "第 2 条规则的 \"mode\" 应为 \"plain\"、\"extended\" 或 \"pattern\""},
      {R"({"rules": [{"find": "a", "replace": "b", "enabled": "no"}]})",
       "第 1 条规则的 \"enabled\" 应为 true 或 false"},
      {R"({"rules": [{"find": "a", "replace": "b", "whole_word": 1}]})",
       "第 1 条规则的 \"whole_word\" 应为 true 或 false"},
      {R"({"rules": [{"find": "a", "replace": "b", "comment": null}]})",
       "第 1 条规则的 \"comment\" 应为字符串"},
      {R"({"rules": [{"find": "a", "replace": "b", "delete": true}]})",
       "第 1 条规则有 \"delete\": true，它的 \"replace\" "
       "应为空字符串（删除匹配到的内容时不能有替换内容）"},
      // A conversion rule: an unknown name lists the known ones; no texts beside it.
      {R"({"rules": [{"find": "a", "replace": "b"}, {"convert": "t2jp"}]})",
       "第 2 条规则的 \"convert\" 应为已知的简繁转换配置之一："
       "s2t、t2s、s2tw、tw2s、s2twp、tw2sp、s2hk、hk2s、t2tw、t2hk"},
      {R"({"rules": [{"convert": "t2s", "replace": "b"}]})",
       "第 1 条规则是简繁转换规则（有 \"convert\"），不能有 \"replace\"（只能另有 "
       "\"enabled\" 和 \"comment\"）"},
      // Bytes that are not UTF-8 text, nesting too deep.
      {"{\"rules\": [{\"find\": \"\xD6\xD0\", \"replace\": \"x\"}]}",
       "第 1 行第 22 列：不是有效的 UTF-8 文本（第 22 字节）"},
      {"[\n" + std::string(64, '[') + std::string(65, ']'), "第 2 行第 64 列：JSON 嵌套超过 64 层"},
      // Text that is not JSON: the place of the token or character that broke it.
      {"{\n  \"rules\": [\n    {\"find\": \"a\", \"replace\": \"b\"},\n  ]\n}",
       "第 4 行第 3 列：意外的“]”，应为值"},
      {R"({"rules": [{"find": "规则" "replace": "b"}]})",
       "第 1 行第 26 列：意外的“\"replace\"”，应为“,”或“}”"},
      {R"({"rules" []})", "第 1 行第 10 列：意外的“[”，应为“:”"},
      {R"({"rules": [{"find": "a", "replace": "b"}])",
       "第 1 行第 42 列：文本意外结束，应为“,”或“}”"},
      {R"({"rules": []} {})", "第 1 行第 15 列：JSON 内容结束后还有多余的“{”"},
      {"{'rules': []}", "第 1 行第 2 列：无法识别的“'”（文本要用双引号括起）"},
      {"{\"rules\": [{\"find\": tru}]}", "第 1 行第 21 列：无法识别的“tru}”（文本要用双引号括起）"},
      {"\xEF\xBD\x9B\"rules\": []}", "第 1 行第 1 列：无法识别的“｛”"},  // a full-width brace
      {"{\"rules\"\xEF\xBC\x9A []}", "第 1 行第 9 列：无法识别的“：”"},  // a full-width colon
      {R"({"rules": [], "n": -x})", "第 1 行第 20 列：数字“-x”的写法不正确"},
      {"{\"rules\": [{\"find\": \"规\tb\"",
       "第 1 行第 23 列：字符串中有未转义的控制字符（换行要写作 \\n，制表符写作 \\t）"},
      {R"({"rules": [{"find": "\q"}]})", "第 1 行第 23 列：字符串中的转义“\\q”无效"},
      {R"({"rules": [{"find": "\u12"}]})",
       "第 1 行第 26 列：字符串中的 \\u 之后应为 4 位十六进制数字"},
      {R"({"rules": [{"find": "\uD800"}]})",
       "第 1 行第 28 列：字符串中的 \\u 转义是不成对的代理项"},
      {R"({"rules": [{"find": "abc)", "第 1 行第 25 列：字符串缺少结尾的双引号"},
      {R"({"rules": [], "n": 1e999})", "数字“1e999”太大"},
      {" \r\n", "文件是空的"},
  };
  for (const auto& [bytes, message] : cases) {
    write_bytes(p, bytes);
    EXPECT_EQ(failure_of(p), message) << bytes;
  }
  EXPECT_EQ(failure_of(dir.file("missing.json")), "无法打开: 文件或文件夹不存在");
}

// The window says bytes where the batch tool says lines and columns, and a wrong shape in
// general; its edits name the file first.
TEST(WindowRuleFileProblemText, SaysTheByteAndTheShapeInGeneral) {
  TempDir dir;
  const std::string p = dir.file("r.json");
  const struct {
    std::string bytes, window, window_edit;
  } cases[] = {
      {"{\"rules\": [{\"find\": \"\xD6\xD0\", \"replace\": \"x\"}]}",
       "不是有效的 UTF-8 文本（第 22 字节）", p + ": 不是有效的 UTF-8 文本（第 22 字节）"},
      {"[\n" + std::string(64, '[') + std::string(65, ']'), "JSON 嵌套超过 64 层（第 66 字节）",
       p + ": JSON 嵌套超过 64 层（第 66 字节）"},
      {"{\n  \"rules\": [\n    {\"find\": \"a\", \"replace\": \"b\"},\n  ]\n}",
       "第 4 行第 3 列：意外的“]”，应为值", p + ": 第 4 行第 3 列：意外的“]”，应为值"},
      {R"({"rules": [], "n": 1e999})", "数字“1e999”太大", p + ": 数字“1e999”太大"},
      {R"({"rules": {}})", "JSON 文件格式不正确", p + ": 没有 \"rules\" 数组"},
      {R"({"rules": [{"find": "a"}]})", "JSON 文件格式不正确", p + ": 没有 \"rules\" 数组"},
      {R"({"rules": [{"find": 5, "replace": "x"}]})", "\"find\" 和 \"replace\" 必须是字符串",
       p + ": \"find\" 和 \"replace\" 必须是字符串"},
  };
  for (const auto& c : cases) {
    write_bytes(p, c.bytes);
    EXPECT_EQ(failure_of(p, RuleFileWording::window), c.window) << c.bytes;
    EXPECT_EQ(failure_of(p, RuleFileWording::window_edit), c.window_edit) << c.bytes;
  }
  // A file error names the file in its own words, once.
  const std::string missing = dir.file("missing.json");
  for (const RuleFileWording wording : {RuleFileWording::window, RuleFileWording::window_edit})
    EXPECT_EQ(failure_of(missing, wording), "无法打开 " + missing + ": 文件或文件夹不存在");
  // A text to be written is not in a file yet: no name in any wording.
  const RuleFileError unwritable(RuleTextNotUtf8{4});
  for (const RuleFileWording wording :
       {RuleFileWording::window, RuleFileWording::window_edit, RuleFileWording::batch})
    EXPECT_EQ(describe(unwritable, wording), "文本不是有效的 UTF-8（第 5 字节）");
}

// A spreadsheet's bad cell by the row and the column a spreadsheet shows, with the
// column's name; the same in every wording.
TEST(RuleSheetProblemText, NamesTheRowTheColumnAndWhatItMustHold) {
  using enum RuleSheetFault;
  using enum RuleSheetColumn;
  const std::pair<RuleSheetBadCell, std::string> cases[] = {
      {{.fault = not_yes_no, .row = 3, .column = 2, .column_of = enabled, .found = "maybe"},
       "第 3 行第 2 列（启用）：“maybe”应为 true 或 false、是或否、1 或 0"},
      {{.fault = unknown_mode, .row = 2, .column = 4, .column_of = mode, .found = "regex"},
       "第 2 行第 4 列（方式）：“regex”应为 plain、extended 或 pattern（普通、扩展或正则）"},
      {{.fault = delete_with_replace, .row = 5, .column = 7, .column_of = deletes},
       "第 5 行第 7 列（删除）：删除匹配到的内容时，替换内容应为空"},
      {{.fault = unclosed_quote, .row = 9, .column = 1},
       "第 9 行第 1 列：以引号开头的内容缺少结尾的引号"},
      {{.fault = text_after_quote, .row = 1, .column = 2, .column_of = replace, .found = "x"},
       "第 1 行第 2 列（替换）：结尾的引号后面还有“x”（内容中的引号要写成两个引号 \"\"）"},
      {{.fault = duplicate_column, .row = 1, .column = 3, .column_of = find, .found = "find"},
       "第 1 行第 3 列（查找）：表头中的“find”与前面的列重复"},
      {{.fault = no_find_column, .row = 1, .column = 0}, "第 1 行：表头中没有“查找”（find）列"},
  };
  for (const auto& [bad, text] : cases) {
    const RuleFileError error = RuleFileError::about("表.csv", bad);
    EXPECT_EQ(describe(error, RuleFileWording::batch), text);
    EXPECT_EQ(describe(error, RuleFileWording::window), text);
    EXPECT_EQ(describe(error, RuleFileWording::window_edit), "表.csv: " + text);
  }
  EXPECT_EQ(describe(RuleFileError(RuleSheetNotText{}), RuleFileWording::batch),
            "既不是 UTF-8 文本也不是 GBK 文本");
}

}  // namespace
}  // namespace quillmere::testing
