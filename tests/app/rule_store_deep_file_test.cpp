// Rule files nested too deeply: malformed at start-up and at import, and the window starts.
#include <gtest/gtest.h>

#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

// {"rules": [...], "deep": [[[...]]]} with `levels` arrays in a member nobody reads.
std::string deep_rule_file(const RuleSet& rules, std::size_t levels) {
  std::string text = full_form(rules);
  text.pop_back();  // the closing brace
  return text + ",\r\n    \"deep\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// Where the first '[' too many sits, counted from 1, in a file built by deep_rule_file.
std::size_t first_bracket_too_many(const std::string& text) {
  return text.find("\"deep\": ") + 8 + 63 + 1;
}

TEST_F(RuleStoreTest, ADeepDefaultRuleFileIsBackedUpAndReportedAndStartUpGoesOn) {
  const std::string deep = deep_rule_file({{"a", "b"}}, 100000);
  put_file("txtmd.json", deep);
  start_up();
  EXPECT_EQ(window.error_boxes,
            one_box("错误", "配置文件格式错误，原文件已备份到 " +
                                in_working_folder("txtmd.json.bak") + "\nJSON 嵌套超过 64 层（第 " +
                                std::to_string(first_bracket_too_many(deep)) + " 字节）"));
  EXPECT_TRUE(window.rows.empty());
  EXPECT_EQ(file_bytes("txtmd.json.bak"), deep);

  // The same refusal in every edit; the next save writes over the file as before.
  EXPECT_FALSE(store.add_rule_to_config("c", "d"));
  EXPECT_TRUE(
      window.error_lines.at(0).starts_with("添加规则未写入文件: txtmd.json: JSON 嵌套超过 64 层"))
      << window.error_lines.at(0);
  EXPECT_EQ(file_bytes("txtmd.json"), deep);
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({{"c", "d"}}));
}

TEST_F(RuleStoreTest, ADeepRuleFileIsRefusedWhenRecordedOrImported) {
  put_file("txtmd.json", full_form({{"默认", "规则"}}));
  const std::string deep = deep_rule_file({{"导入", "规则"}}, 100000);
  put_file("deep.json", deep);
  const std::string problem =
      "JSON 嵌套超过 64 层（第 " + std::to_string(first_bracket_too_many(deep)) + " 字节）";
  write_record("deep.json");
  start_up();
  EXPECT_EQ(window.error_boxes, one_box("错误", "加载规则文件失败: " + problem));
  EXPECT_EQ(window.rows, std::vector<std::string>{"默认 -> 规则"});
  EXPECT_EQ(store.active_rule_file(), "txtmd.json");

  window.error_boxes.clear();
  store.load_rules("deep.json");
  EXPECT_EQ(window.error_boxes, one_box("错误", "文件格式不正确或损坏: " + problem));
  EXPECT_EQ(window.rows, std::vector<std::string>{"默认 -> 规则"});
  EXPECT_EQ(store.active_rule_file(), "txtmd.json");
  EXPECT_EQ(file_bytes("deep.json"), deep);
}

}  // namespace
}  // namespace quillmere::testing
