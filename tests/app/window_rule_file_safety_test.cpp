// The real window with rule files that used to cost rules or the start: a deeply nested
// default rule file, and clearing the list before a conversion.
#include <algorithm>
#include <filesystem>

#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

TEST_F(WindowTest, ADeeplyNestedDefaultRuleFileIsReportedAndTheWindowStarts) {
  const std::string deep =
      "{\"rules\": [], \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  write_bytes(file("txtmd.json"), deep);
  start_window();
  EXPECT_EQ(tcl("winfo exists ."), "1");
  EXPECT_TRUE(rule_rows().empty());
  const Rows boxes = message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("error|错误|配置文件格式错误，原文件已备份到 ")) << boxes[0];
  EXPECT_TRUE(boxes[0].ends_with("txtmd.json.bak\nJSON 嵌套超过 64 层（第 83 字节）")) << boxes[0];
  EXPECT_EQ(read_bytes(file("txtmd.json.bak")), deep);
}

// "清空规则列表" asks first; then "一键开始转换": the conversion's own save empties the rule
// file, its five rules are kept beside it first, and a box says where.
TEST_F(WindowTest, ClearingTheListAsksAndConvertingKeepsTheOldRulesInABackup) {
  const std::string before =
      R"({"rules": [{"find": "1", "replace": "x"}, {"find": "2", "replace": "x"}, )"
      R"({"find": "3", "replace": "x"}, {"find": "4", "replace": "x"}, )"
      R"({"find": "5", "replace": "x"}]})";
  write_bytes(file("txtmd.json"), before);
  write_bytes(file("in.txt"), "123\n");
  start_window();
  const std::string in = file("in.txt");
  window_->files().on_drop("\"" + in + "\"");
  const std::string question =
      "question|清空规则列表|要清空规则列表中的 5 条规则吗？\n\n规则文件 txtmd.json "
      "要到下次保存或转换时才会随之清空，其中原有的规则会先备份为 txtmd.json.bak。";
  answer("tk_messageBox", "no");
  press(widget(clear_rules_button));
  EXPECT_EQ(message_boxes(), Rows{question});
  EXPECT_EQ(rule_rows().size(), 5u);  // 否 keeps the list

  answer("tk_messageBox", "yes");
  press(widget(clear_rules_button));
  EXPECT_TRUE(rule_rows().empty());
  EXPECT_EQ(status(), "规则列表已清空");
  press(widget(clear_rules_button));  // an empty list is cleared without a question
  EXPECT_EQ(message_boxes().size(), 2u);
  convert();

  EXPECT_EQ(read_bytes(file("inOK.txt")), "123\r\n");
  EXPECT_EQ(read_bytes(file("txtmd.json")), "{\r\n    \"rules\": []\r\n}");
  EXPECT_EQ(read_bytes(file("txtmd.json.bak")), before);
  const std::string line =
      "保存的规则列表为空，txtmd.json 中原有的 5 条规则已备份到 " + file("txtmd.json.bak");
  EXPECT_NE(std::find(error_lines_.begin(), error_lines_.end(), line), error_lines_.end())
      << ::testing::PrintToString(error_lines_);
  const Rows boxes = message_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2], "info|提示|规则列表为空，txtmd.json 中原有的 5 条规则已备份到 " +
                          file("txtmd.json.bak"));
  EXPECT_EQ(status(), "转换完成");
}

}  // namespace
}  // namespace quillmere::testing
