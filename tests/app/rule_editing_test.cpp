// Rule editing in the window: the find and replace boxes, the buttons and the rule list's
// pop-up menu, over the rule files of the working folder.
#include "rule_sets/rule_file_forms.h"
#include "rule_sets/rule_file_loading.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

// The entries of the rule list's pop-up menu.
constexpr const char* kDeleteRuleEntry = "0";
constexpr const char* kModifyRuleEntry = "1";
constexpr const char* kAddConversionEntry = "2";

// Reads the rule file back the way the program loads it, so these tests check what was saved to
// disk and not only what the list shows.
RuleSet rules_in(const std::string& path) {
  return load_rule_file(path, RuleFileStrictness::rule_objects).rules();
}

TEST_F(WindowTest, AddTrimsTheBoxesMergesTheRuleAndClearsTheBoxes) {
  start_window();
  set_box(text_box(find_box), "  甲\n乙 \n");
  set_box(text_box(replace_box), "\u3000丙\t");
  press(widget(add_rule_button));
  // A row shows the find text, " -> " and the replace text.
  EXPECT_EQ(rule_rows(), Rows({"甲\n乙 -> 丙"}));
  EXPECT_EQ(rules_in(file("txtmd.json")),
            (RuleSet{{"甲\n乙", "丙"}}));
  EXPECT_EQ(box(text_box(find_box)), "");
  EXPECT_EQ(box(text_box(replace_box)), "");
  EXPECT_EQ(status(), "规则已添加并保存到文件");
}

// The list keeps every member of the rules it read: an add and the save at the start of a
// conversion write them back, unknown members too, each rule's in its order.
TEST_F(WindowTest, TheRulesMembersSurviveAnAddAndTheSaveOfAConversion) {
  // The rules that the JSON below should load into. The unknown members "a" and "z" are kept as
  // their raw JSON text, in the order they appear in the file.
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
  // The members come in a mixed order, and "delete" stands for the deletes field, so the rewrite
  // has to keep both the unknown members and every rule's member order.
  write_bytes(file("txtmd.json"),
              R"({"rules": [{"a": {"b": null}, "whole_word": true, "find": "甲", "comment": "注", )"
              R"("z": [1, 2], "replace": "", "delete": true, "mode": "pattern", "enabled": false, )"
              R"("match_case": false}, {"find": "乙", "replace": "丙", "来源": "旧"}]})");
  // Only the second rule is enabled, so the conversion should turn "乙" into "丙".
  write_bytes(file("in.txt"), "乙\n");
  start_window();
  EXPECT_EQ(rule_rows(), Rows({"甲 -> ", "乙 -> 丙"}));
  set_box(text_box(find_box), "丁");
  set_box(text_box(replace_box), "戊");
  press(widget(add_rule_button));
  // An added rule goes at the end, after the rules that were read.
  RuleSet added = read;
  added.push_back({"丁", "戊"});
  EXPECT_EQ(rules_in(file("txtmd.json")), added);

  window_->files().on_drop("\"" + file("in.txt") + "\"");
  // A conversion saves the rules before it runs, and that save writes the full form of the file.
  convert();
  EXPECT_EQ(read_bytes(file("txtmd.json")), full_form(added));
  // The output name is the input name with "OK" added, and the line break is written as CRLF.
  EXPECT_EQ(read_bytes(file("inOK.txt")), "丙\r\n");
}

TEST_F(WindowTest, AddRefusesBlankTextsAndReportsARuleTheFileHolds) {
  start_window();
  // A find text of only an ideographic space and a space is blank once trimmed, so the add is
  // refused even though the replace box holds text.
  set_box(text_box(find_box), "\u3000 ");
  set_box(text_box(replace_box), "x");
  press(widget(add_rule_button));
  EXPECT_EQ(message_boxes(), Rows({"error|错误|查找和替换的文本不能为空"}));
  EXPECT_TRUE(rule_rows().empty());
  EXPECT_EQ(box(text_box(find_box)), "\u3000 ") << "the boxes keep their content";

  // The same rule is added twice, so the second add hits the duplicate check.
  for (int i = 0; i < 2; ++i) {
    set_box(text_box(find_box), "a");
    set_box(text_box(replace_box), "b");
    press(widget(add_rule_button));
  }
  EXPECT_EQ(message_boxes().back(), "info|提示|该规则已存在，无需重复添加");
  // The list shows the pair twice, the boxes keep their text after the refused second add, and the
  // file holds only one rule.
  EXPECT_EQ(rule_rows(), Rows({"a -> b", "a -> b"}));
  EXPECT_EQ(box(text_box(find_box)), "a");
  EXPECT_EQ(rules_in(file("txtmd.json")).size(), 1u);
}

TEST_F(WindowTest, RuleMenuDeletesAndModifiesTheSelectedRow) {
  write_bytes(file("txtmd.json"),
              R"({"rules": [{"find": "a", "replace": "1"}, {"find": "b", "replace": "2"},)"
              R"( {"find": "c", "replace": "3"}]})");
  start_window();
  const tk::Menu& menu = window_->rule_list_menu();
  EXPECT_EQ(menu.call("entrycget", kDeleteRuleEntry, "-label"), "删除规则");
  EXPECT_EQ(menu.call("entrycget", kModifyRuleEntry, "-label"), "修改本条规则");
  EXPECT_EQ(menu.call("cget", "-tearoff"), "0");

  // With no row selected, delete has nothing to act on and the three rules stay.
  menu.call("invoke", kDeleteRuleEntry);  // nothing selected: nothing happens
  EXPECT_EQ(rule_rows().size(), 3u);

  select_row(list_box(rule_list), 1);
  menu.call("invoke", kDeleteRuleEntry);
  EXPECT_EQ(rule_rows(), Rows({"a -> 1", "c -> 3"}));
  EXPECT_EQ(
      rules_in(file("txtmd.json")),
      (RuleSet{{"a", "1"}, {"c", "3"}}));

  select_row(list_box(rule_list), 0);
  // Modify moves the rule into the boxes and removes it from both the list and the file. Pressing
  // add afterwards puts it back.
  menu.call("invoke", kModifyRuleEntry);
  EXPECT_EQ(box(text_box(find_box)), "a");
  EXPECT_EQ(box(text_box(replace_box)), "1");
  EXPECT_EQ(rule_rows(), Rows({"c -> 3"}));
  EXPECT_EQ(rules_in(file("txtmd.json")).size(), 1u);
}

// "添加简繁转换…": the dialog's ten choices; the one chosen is added at the end of the list
// and of the rule file, shown by its text; cancelled, nothing changes. It stays in its row
// when "修改本条规则" is asked of it, and a conversion converts.
TEST_F(WindowTest, AConversionRuleIsAddedFromThePopUpMenusDialog) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "1"}]})");
  start_window();
  const tk::Menu& menu = window_->rule_list_menu();
  EXPECT_EQ(menu.call("entrycget", kAddConversionEntry, "-label"), "添加简繁转换…");

  // The dialog, once it is up: its title and choices are noted, then one is taken (or it
  // is cancelled).
  const auto answer_dialog = [&](const std::string& action) {
    // This script is queued before the menu entry is invoked, so it runs while the dialog is open.
    // It records the title and the label of each choice c0, c1 and so on until one is missing,
    // then runs the action.
    tcl("after 20 {set ::seen_title [wm title .choice_dialog]; set ::seen {};"
        " for {set i 0} {[winfo exists .choice_dialog.f.c$i]} {incr i} {"
        " lappend ::seen [.choice_dialog.f.c$i cget -text] }; " +
        action + "}");
    menu.call("invoke", kAddConversionEntry);
  };
  answer_dialog("destroy .choice_dialog");
  EXPECT_EQ(tcl("set ::seen_title"), "添加简繁转换");
  EXPECT_EQ(
      interp().list_elements(tcl("set ::seen")),
      Rows({"简体→繁体 s2t", "繁体→简体 t2s", "简体→台湾正体 s2tw", "台湾正体→简体 tw2s",
            "简体→台湾正体（含用词）s2twp", "台湾正体→简体（含用词）tw2sp", "简体→香港繁体 s2hk",
            "香港繁体→简体 hk2s", "繁体→台湾正体 t2tw", "繁体→香港繁体 t2hk"}));
  EXPECT_EQ(rule_rows(), Rows({"a -> 1"}));

  // Choice c1 is the second label, "繁体→简体 t2s". Confirming it adds a rule that holds only the
  // conversion.
  answer_dialog(".choice_dialog.f.c1 invoke; .choice_dialog.f.ok invoke");
  EXPECT_EQ(rule_rows(), Rows({"a -> 1", "简繁转换：繁体 → 简体（t2s）"}));
  EXPECT_EQ(rules_in(file("txtmd.json")),
            (RuleSet{{"a", "1"}, Rule{.convert = ChineseConversion::t2s}}));
  EXPECT_EQ(status(), "规则已添加并保存到文件");

  select_row(list_box(rule_list), 1);
  menu.call("invoke", kModifyRuleEntry);
  // A conversion rule cannot be put into the boxes, so it stays in its row and the boxes stay
  // empty.
  EXPECT_EQ(status(), "简繁转换规则没有查找和替换的文本，无法在输入框中修改；可删除后重新添加");
  EXPECT_EQ(rule_rows().size(), 2u);
  EXPECT_EQ(box(text_box(find_box)), "");
}

TEST_F(WindowTest, AnEditedRuleIsAddedBackAtItsOldPlace) {
  write_bytes(file("txtmd.json"),
              R"({"rules": [{"find": "a", "replace": "1"},)"
              R"( {"find": "b", "replace": "2"}, {"find": "c", "replace": "3"}]})");
  start_window();
  const tk::Menu& menu = window_->rule_list_menu();
  select_row(list_box(rule_list), 1);
  menu.call("invoke", kModifyRuleEntry);
  // The status counts rows from 1, so row index 1 is reported as rule 2.
  EXPECT_EQ(status(), "正在修改第 2 条规则");
  set_box(text_box(replace_box), "二");
  // The find box still holds "b" from the modify, so only the replace text changes. The rule
  // returns to index 1, not to the end.
  press(widget(add_rule_button));
  EXPECT_EQ(rule_rows(), Rows({"a -> 1", "b -> 二", "c -> 3"}));
  EXPECT_EQ(rules_in(file("txtmd.json")), (RuleSet{{"a", "1"}, {"b", "二"}, {"c", "3"}}));
  EXPECT_EQ(status(), "规则已添加并保存到文件");
  EXPECT_EQ(box(text_box(find_box)), "");

  // A row deleted above it moves its place up with it.
  select_row(list_box(rule_list), 1);
  menu.call("invoke", kModifyRuleEntry);
  select_row(list_box(rule_list), 0);
  menu.call("invoke", kDeleteRuleEntry);
  // After row 0 was deleted, the remembered place moves from 1 to 0, so "b -> 二" comes back first.
  press(widget(add_rule_button));
  EXPECT_EQ(rule_rows(), Rows({"b -> 二", "c -> 3"}));
  EXPECT_EQ(rules_in(file("txtmd.json")), (RuleSet{{"b", "二"}, {"c", "3"}}));

  // Once the list is cleared there is no place to go back to: the rule goes to the end.
  select_row(list_box(rule_list), 0);
  menu.call("invoke", kModifyRuleEntry);
  // The answer is queued before the press that asks the question.
  answer("tk_messageBox", "yes");  // the question before the list is cleared
  press(widget(clear_rules_button));
  // The boxes' texts are saved here because the add of "z" just below clears them.
  const std::string find = box(text_box(find_box)), replace = box(text_box(replace_box));
  set_box(text_box(find_box), "z");
  set_box(text_box(replace_box), "0");
  press(widget(add_rule_button));
  set_box(text_box(find_box), find);
  set_box(text_box(replace_box), replace);
  press(widget(add_rule_button));
  // "c -> 3" went with the clear. With no place left to return to, "b" lands after "z".
  EXPECT_EQ(rule_rows(), Rows({"z -> 0", "b -> 二"}));
}

TEST_F(WindowTest, ModifyLeavesARowThatDoesNotReadBackAlone) {
  // The add would refuse its find text, which holds the rows' separator.
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a -> b", "replace": "c"}]})");
  start_window();
  select_row(list_box(rule_list), 0);
  window_->rule_list_menu().call("invoke", kModifyRuleEntry);
  EXPECT_EQ(rule_rows(), Rows({"a -> b -> c"}));
  EXPECT_EQ(box(text_box(find_box)), "");
  // The refusal shows nothing in a dialog. It writes one error line, which names the row's text.
  ASSERT_EQ(error_lines_.size(), 1u);
  EXPECT_NE(error_lines_[0].find("a -> b -> c"), std::string::npos);
}

TEST_F(WindowTest, RightClickOnTheRuleListPopsItsMenuUpWithoutSelecting) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "1"}]})");
  start_window();
  interp().call("event", "generate", list_box(rule_list).path(), "<Button-3>", "-x", "20", "-y",
                "5");
  settle();
  // The menu is posted, but the right-click leaves the list's selection empty.
  EXPECT_EQ(interp().call("winfo", "ismapped", window_->rule_list_menu().path()), "1");
  EXPECT_EQ(list_box(rule_list).call("curselection"), "");
  window_->rule_list_menu().call("unpost");
  settle();
  // Once the menu is unposted, no grab remains, so the window takes input again.
  EXPECT_EQ(tcl("grab current"), "");
}

TEST_F(WindowTest, ClearRulesEmptiesTheListButNotTheFile) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "1"}]})");
  start_window();
  answer("tk_messageBox", "yes");  // the question before the list is cleared
  press(widget(clear_rules_button));
  EXPECT_TRUE(rule_rows().empty());
  EXPECT_EQ(status(), "规则列表已清空");
  // Clearing only affects the list. The file still holds its one rule.
  EXPECT_EQ(rules_in(file("txtmd.json")).size(), 1u);
}

TEST_F(WindowTest, SaveAsWritesTheChosenFileAndKeepsTheActiveOne) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "甲", "replace": "乙"}]})");
  start_window();
  answer("tk_getSaveFile", file("copy.json"));
  press(widget(save_rules_as_button));
  // An empty answer stands for a cancelled save dialog, and it gives the "取消" message.
  answer("tk_getSaveFile", "");
  press(widget(save_rules_as_button));
  EXPECT_EQ(message_boxes(), Rows({"info|成功|规则已成功保存到文件", "info|取消|保存操作已取消"}));
  // The saved file uses a four-space indent and CRLF line ends, with no line break after the
  // closing brace.
  EXPECT_EQ(read_bytes(file("copy.json")),
            "{\r\n    \"rules\": [\r\n        {\r\n            \"find\": \"甲\",\r\n"
            "            \"replace\": \"乙\"\r\n        }\r\n    ]\r\n}");
  const std::vector<DialogCall> calls = dialog_calls("tk_getSaveFile");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].options.at("-defaultextension"), ".json");
  EXPECT_EQ(calls[0].options.at("-filetypes"), "{{JSON 文件} *.json}");
  // Save-as writes a copy, so the remembered rule file stays unset.
  EXPECT_FALSE(window_->last_imported_rule_file().has_value());
}

TEST_F(WindowTest, ImportReplacesTheRowsAndIsRememberedForTheNextStart) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "old", "replace": "x"}]})");
  write_bytes(file("broken.json"), R"({"rules": {}})");
  write_bytes(file("mode.json"), R"({"rules": [{"find": "a", "replace": "b", "mode": "regex"}]})");
  write_bytes(file("set.json"), R"({"rules": [{"find": "甲", "replace": "乙", "extra": 1}]})");
  start_window();
  // The four answers are used in order by the four presses below: cancel, a "rules" member that is
  // an object, an unknown "mode", and a valid file.
  answer("tk_getOpenFile", "");  // cancelled: nothing happens
  answer("tk_getOpenFile", file("broken.json"));
  answer("tk_getOpenFile", file("mode.json"));
  answer("tk_getOpenFile", file("set.json"));
  for (int i = 0; i < 4; ++i) press(widget(import_rules_button));

  // Only two error boxes appear because the cancelled import shows none. Each rejected file leaves
  // the rows as they were.
  EXPECT_EQ(message_boxes(), Rows({"error|错误|文件格式不正确或损坏: JSON 文件格式不正确",
                                   "error|错误|文件格式不正确或损坏: 第 1 条规则的 \"mode\" 应为 "
                                   "\"plain\"、\"extended\" 或 \"pattern\""}));
  EXPECT_EQ(dialog_calls("tk_getOpenFile").at(0).options.at("-filetypes"), "{{JSON 文件} *.json}");
  EXPECT_EQ(rule_rows(), Rows({"甲 -> 乙"}));
  EXPECT_EQ(window_->last_imported_rule_file(), file("set.json"));
  // The rewrite changed the layout: the file as it was is kept beside it first.
  EXPECT_EQ(status(), "规则保存成功（导入的文件已改写为标准格式，原文件已备份到 " +
                          file("set.json.bak") + "）");
  // The backup holds the imported file's bytes exactly as they were before the rewrite.
  EXPECT_EQ(read_bytes(file("set.json.bak")),
            R"({"rules": [{"find": "甲", "replace": "乙", "extra": 1}]})");
  EXPECT_EQ(rules_in(file("set.json")),
            (RuleSet{{.find = "甲", .replace = "乙", .unknown_members = {{"extra", "1"}}}}));
  // The imported path is written to last_config.json, which the next start reads.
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
