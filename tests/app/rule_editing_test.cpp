// Rule editing in the window: the find and replace boxes, the buttons and the rule list's
// pop-up menu, over the rule files of the working folder.
#include "rule_sets/rule_file_forms.h"
#include "rule_sets/rule_file_loading.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

RuleSet rules_in(const std::string& path) {
  return load_rule_file(path, RuleFileStrictness::rule_objects).rules();
}

TEST_F(WindowTest, AddTrimsTheBoxesMergesTheRuleAndClearsTheBoxes) {
  start_window();
  set_box(text_box(find_box), "  甲\n乙 \n");
  set_box(text_box(replace_box), "\u3000丙\t");
  press(widget(add_rule_button));
  EXPECT_EQ(rule_rows(), Rows({"甲↵乙 -> 丙"}));
  // The rule reads its texts as the mode buttons said when it was added.
  EXPECT_EQ(rules_in(file("txtmd.json")),
            (RuleSet{{.find = "甲\n乙", .replace = "丙", .mode = SearchMode::plain}}));
  EXPECT_EQ(box(text_box(find_box)), "");
  EXPECT_EQ(box(text_box(replace_box)), "");
  EXPECT_EQ(status(), "规则已添加并保存到文件");
}

// The list keeps every member of the rules it read: an add and the save at the start of a
// conversion write them back, unknown members too, each rule's in its order.
TEST_F(WindowTest, TheRulesMembersSurviveAnAddAndTheSaveOfAConversion) {
  const RuleSet read{
      {.find = "甲",
       .replace = "",
       .enabled = false,
       .mode = SearchMode::pattern,
       .match_case = false,
       .whole_word = true,
       .deletes = true,
       .comment = "注",
       .unknown_members = {{"a", R"({"b":null})"}, {"z", "[1,2]"}}},
      {.find = "乙", .replace = "丙", .unknown_members = {{"来源", "\"旧\""}}},
  };
  write_bytes(file("txtmd.json"),
              R"({"rules": [{"a": {"b": null}, "whole_word": true, "find": "甲", "comment": "注", )"
              R"("z": [1, 2], "replace": "", "delete": true, "mode": "pattern", "enabled": false, )"
              R"("match_case": false}, {"find": "乙", "replace": "丙", "来源": "旧"}]})");
  write_bytes(file("in.txt"), "乙\n");
  start_window();
  EXPECT_EQ(rule_rows(), Rows({"甲 -> ", "乙 -> 丙"}));
  set_box(text_box(find_box), "丁");
  set_box(text_box(replace_box), "戊");
  press(widget(add_rule_button));
  RuleSet added = read;
  added.push_back({.find = "丁", .replace = "戊", .mode = SearchMode::plain});
  EXPECT_EQ(rules_in(file("txtmd.json")), added);

  window_->files().on_drop("\"" + file("in.txt") + "\"");
  convert();
  EXPECT_EQ(read_bytes(file("txtmd.json")), full_form(added));
  EXPECT_EQ(read_bytes(file("inOK.txt")), "丙\r\n");
}

TEST_F(WindowTest, AddRefusesBlankTextsAndReportsARuleTheFileHolds) {
  start_window();
  set_box(text_box(find_box), "\u3000 ");
  set_box(text_box(replace_box), "x");
  press(widget(add_rule_button));
  EXPECT_EQ(message_boxes(), Rows({"error|错误|查找和替换的文本不能为空"}));
  EXPECT_TRUE(rule_rows().empty());
  EXPECT_EQ(box(text_box(find_box)), "\u3000 ") << "the boxes keep their content";

  for (int i = 0; i < 2; ++i) {
    set_box(text_box(find_box), "a");
    set_box(text_box(replace_box), "b");
    press(widget(add_rule_button));
  }
  EXPECT_EQ(message_boxes().back(), "info|提示|该规则已存在，无需重复添加");
  EXPECT_EQ(rule_rows(), Rows({"a -> b", "a -> b"}));
  EXPECT_EQ(box(text_box(find_box)), "a");
  EXPECT_EQ(rules_in(file("txtmd.json")).size(), 1u);
}

TEST_F(WindowTest, RightClickOnTheRuleListPopsItsMenuUpWithoutSelecting) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "1"}]})");
  start_window();
  interp().call("event", "generate", tree_view(rule_list).path(), "<Button-3>", "-x", "60", "-y",
                "30");
  settle();
  EXPECT_EQ(interp().call("winfo", "ismapped", window_->rule_list_menu().path()), "1");
  EXPECT_EQ(tree_view(rule_list).call("selection"), "");
  window_->rule_list_menu().call("unpost");
  settle();
  EXPECT_EQ(tcl("grab current"), "");
}

TEST_F(WindowTest, ClearRulesEmptiesTheListButNotTheFile) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "1"}]})");
  start_window();
  answer("tk_messageBox", "yes");  // the question before the list is cleared
  press(widget(clear_rules_button));
  EXPECT_TRUE(rule_rows().empty());
  EXPECT_EQ(status(), "规则列表已清空");
  EXPECT_EQ(rules_in(file("txtmd.json")).size(), 1u);
}

TEST_F(WindowTest, SaveAsWritesTheChosenFileAndKeepsTheActiveOne) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  start_window();
  answer("tk_getSaveFile", file("copy.json"));
  press(widget(save_rules_as_button));
  answer("tk_getSaveFile", "");
  press(widget(save_rules_as_button));
  EXPECT_EQ(message_boxes(), Rows({"info|成功|规则已成功保存到文件", "info|取消|保存操作已取消"}));
  EXPECT_EQ(read_bytes(file("copy.json")),
            "{\r\n    \"rules\": [\r\n        {\r\n            \"find\": \"甲\",\r\n"
            "            \"replace\": \"乙\"\r\n        }\r\n    ]\r\n}");
  const std::vector<DialogCall> calls = dialog_calls("tk_getSaveFile");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].options.at("-defaultextension"), ".json");
  EXPECT_EQ(calls[0].options.at("-filetypes"), "{{JSON 文件} *.json} {{CSV 表格} *.csv}");
  EXPECT_FALSE(window_->last_imported_rule_file().has_value());
}

TEST_F(WindowTest, ImportReplacesTheRowsAndIsRememberedForTheNextStart) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "old", "replace": "x"}]})");
  write_bytes(file("broken.json"), R"({"rules": {}})");
  write_bytes(file("mode.json"), R"({"rules": [{"find": "a", "replace": "b", "mode": "regex"}]})");
  write_bytes(file("set.json"), R"({"rules": [{"find": "甲", "replace": "乙", "extra": 1}]})");
  start_window();
  answer("tk_getOpenFile", "");  // cancelled: nothing happens
  answer("tk_getOpenFile", file("broken.json"));
  answer("tk_getOpenFile", file("mode.json"));
  answer("tk_getOpenFile", file("set.json"));
  for (int i = 0; i < 4; ++i) press(widget(import_rules_button));

  EXPECT_EQ(message_boxes(), Rows({"error|错误|文件格式不正确或损坏: JSON 文件格式不正确",
                                   "error|错误|文件格式不正确或损坏: 第 1 条规则的 \"mode\" 应为 "
                                   "\"plain\"、\"extended\" 或 \"pattern\""}));
  EXPECT_EQ(dialog_calls("tk_getOpenFile").at(0).options.at("-filetypes"),
            "{规则文件或表格 {*.json *.csv *.tsv}} {{JSON 文件} *.json} "
            "{表格（CSV、TSV） {*.csv *.tsv}}");
  EXPECT_EQ(rule_rows(), Rows({"甲 -> 乙"}));
  EXPECT_EQ(window_->last_imported_rule_file(), file("set.json"));
  // The rewrite changed the layout: the file as it was is kept beside it first.
  EXPECT_EQ(status(), "规则保存成功（导入的文件已改写为标准格式，原文件已备份到 " +
                          file("set.json.bak") + "）");
  EXPECT_EQ(read_bytes(file("set.json.bak")),
            R"({"rules": [{"find": "甲", "replace": "乙", "extra": 1}]})");
  EXPECT_EQ(rules_in(file("set.json")),
            (RuleSet{{.find = "甲", .replace = "乙", .unknown_members = {{"extra", "1"}}}}));
  EXPECT_EQ(read_bytes(file("last_config.json")),
            "{\"last_imported_rule_file\": \"" + file("set.json") + "\"}");

  // The next start shows the imported rules again.
  window_.reset();
  interp_.reset();
  start_window();
  EXPECT_EQ(rule_rows(), Rows({"甲 -> 乙"}));
}

}  // namespace
}  // namespace quillmere::testing
