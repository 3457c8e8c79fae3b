// The rule table in the real window: its columns and marks, its commands (switch, move,
// several rules selected, the pop-up menu, the edit dialog, undo), the checks of an add
// from the boxes, and the counts of a preview or a run.
#include <functional>

#include "app/rule_list/rule_list_view.h"
#include "rule_sets/rule_file_forms.h"
#include "rule_sets/rule_file_loading.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

// The entries of the rule table's pop-up menu, in order.
enum MenuEntry { kEdit, kEnable, kDisable, kUp, kDown, kDelete };

RuleSet rules_in(const std::string& path) {
  return load_rule_file(path, RuleFileStrictness::rule_objects).rules();
}

class RuleTableTest : public WindowTest {
 protected:
  const tk::TreeView& table() { return tree_view(rule_list); }
  Rows cells(std::size_t row) { return table().values(row); }
  Rows tags(std::size_t row) {
    return interp().list_elements(table().call("item", tk::TreeView::item_of(row), "-tags"));
  }
  void select(const std::vector<std::size_t>& rows) { table().select(rows); }
  void menu(MenuEntry entry) {
    window_->rule_list_menu().call("invoke", std::to_string(static_cast<int>(entry)));
  }
  void key(const std::string& sequence) {
    interp().call("focus", "-force", table().path());
    settle();
    interp().call("event", "generate", table().path(), sequence);
    settle();
  }
  std::vector<bool> switches() {
    std::vector<bool> on;
    for (const Rule& rule : rules_in(file("txtmd.json"))) on.push_back(rule.enabled);
    return on;
  }
  void add(const std::string& find, const std::string& replace) {
    set_box(text_box(find_box), find);
    set_box(text_box(replace_box), replace);
    press(widget(add_rule_button));
  }
  const RuleEditDialog& dialog() {
    const RuleEditDialog* open = window_->rule_commands().edit_dialog();
    EXPECT_TRUE(open && open->is_open());
    return *open;
  }
  bool dialog_open() {
    const RuleEditDialog* open = window_->rule_commands().edit_dialog();
    return open && open->is_open();
  }
  // A click (or two, a double click) a few pixels into a cell of a row.
  void click(std::size_t row, const char* column, int times = 1) {
    settle();
    const Rows box =
        interp().list_elements(table().call("bbox", tk::TreeView::item_of(row), column));
    ASSERT_EQ(box.size(), 4u) << "row " << row << " is not in sight";
    const std::string x = std::to_string(std::stoi(box[0]) + 5);
    const std::string y = std::to_string(std::stoi(box[1]) + 3);
    for (int i = 0; i < times; ++i) {
      interp().call("event", "generate", table().path(), "<ButtonPress-1>", "-x", x, "-y", y);
      interp().call("event", "generate", table().path(), "<ButtonRelease-1>", "-x", x, "-y", y);
    }
    settle();
  }
  std::string caption() { return label(rule_list_caption).call("cget", "-text"); }
};

TEST_F(RuleTableTest, ShowsEachRulesSwitchTextsAndMarksAndGreysThoseSwitchedOff) {
  write_bytes(
      file("txtmd.json"),
      R"({"rules": [{"find": "甲", "replace": "乙"},)"
      R"( {"find": "a\r\nb\nc", "replace": "x\ry", "enabled": false},)"
      R"( {"find": "colour", "replace": "color", "match_case": false, "whole_word": true},)"
      R"( {"find": "\\d", "replace": "", "delete": true, "mode": "pattern", "comment": "注释"},)"
      R"( {"find": "a -> b", "replace": "c", "mode": "extended"}]})");
  start_window();
  EXPECT_EQ(table().cget("-columns"), "enabled find replace options count");
  const Rows headings = {"启用", "查找", "替换", "选项", "次数"};
  for (std::size_t i = 0; i < headings.size(); ++i) {
    EXPECT_EQ(table().call("heading", kRuleTableColumns[i], "-text"), headings[i]);
  }
  EXPECT_EQ(cells(0), (Rows{"☑", "甲", "乙", "", ""}));
  EXPECT_EQ(cells(1), (Rows{"☐", "a↵b↵c", "x↵y", "", ""}));
  EXPECT_EQ(cells(2), (Rows{"☑", "colour", "color", "Aa词", ""}));
  EXPECT_EQ(cells(3), (Rows{"☑", "\\d", "", "正删注", ""}));
  EXPECT_EQ(cells(4), (Rows{"☑", "a -> b", "c", "扩", ""}));
  EXPECT_EQ(tags(0), Rows{});
  EXPECT_EQ(tags(1), Rows{"off"});
  EXPECT_EQ(table().call("tag", "configure", "off", "-foreground"), "#8c8c8c");
  EXPECT_EQ(caption(), "转换规则明细（5 条）");
  // The scroll bar and the table follow each other.
  const tk::Widget& bar = widget(rule_list_scroll_bar);
  EXPECT_EQ(table().cget("-yscrollcommand"), bar.path() + " set");
  EXPECT_EQ(bar.cget("-command"), table().path() + " yview");
  EXPECT_EQ(table().cget("-selectmode"), "extended");
}

TEST_F(RuleTableTest, TheMenuSwitchesMovesAndDeletesEverySelectedRule) {
  write_bytes(file("txtmd.json"), full_form({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}));
  start_window();
  const Rows labels = {"编辑规则…", "启用", "停用", "上移", "下移", "删除规则"};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(window_->rule_list_menu().call("entrycget", std::to_string(i), "-label"), labels[i]);
  }
  menu(kDisable);  // nothing selected: nothing happens
  EXPECT_EQ(switches(), (std::vector<bool>{true, true, true, true}));

  select({1, 3});
  menu(kDisable);
  EXPECT_EQ(switches(), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(tags(3), Rows{"off"});
  EXPECT_EQ(status(), "已停用 2 条规则");
  EXPECT_EQ(table().selected_indices(), (std::vector<std::size_t>{1, 3}));
  menu(kEnable);
  EXPECT_EQ(switches(), (std::vector<bool>{true, true, true, true}));

  menu(kUp);
  EXPECT_EQ(rule_rows(), (Rows{"b -> 2", "a -> 1", "d -> 4", "c -> 3"}));
  EXPECT_EQ(rules_in(file("txtmd.json")),
            (RuleSet{{"b", "2"}, {"a", "1"}, {"d", "4"}, {"c", "3"}}));
  EXPECT_EQ(table().selected_indices(), (std::vector<std::size_t>{0, 2}));
  menu(kUp);  // the first one stays at the top, the other moves up to it
  EXPECT_EQ(rule_rows(), (Rows{"b -> 2", "d -> 4", "a -> 1", "c -> 3"}));
  menu(kDown);
  EXPECT_EQ(rule_rows(), (Rows{"a -> 1", "b -> 2", "d -> 4", "c -> 3"}));
  EXPECT_EQ(status(), "已下移 2 条规则");

  select({0, 2});
  menu(kDelete);
  EXPECT_EQ(rule_rows(), (Rows{"b -> 2", "c -> 3"}));
  EXPECT_EQ(rules_in(file("txtmd.json")), (RuleSet{{"b", "2"}, {"c", "3"}}));
  EXPECT_EQ(caption(), "转换规则明细（2 条）");
}

TEST_F(RuleTableTest, KeysAndAClickInTheSwitchColumnAndCtrlZUndoesInTheFileToo) {
  write_bytes(file("txtmd.json"), full_form({{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  start_window();
  select({0});
  key("<space>");
  EXPECT_EQ(switches(), (std::vector<bool>{false, true, true}));
  key("<Control-Down>");
  EXPECT_EQ(rule_rows(), (Rows{"b -> 2", "a -> 1", "c -> 3"}));
  key("<Control-Up>");
  EXPECT_EQ(rule_rows(), (Rows{"a -> 1", "b -> 2", "c -> 3"}));
  // A click in 启用 of another row switches that row; one in its texts only selects it.
  click(1, "find");
  EXPECT_EQ(table().selected_indices(), std::vector<std::size_t>{1});
  click(2, "enabled");
  EXPECT_EQ(switches(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(table().selected_indices(), std::vector<std::size_t>{2});

  // Ctrl+Z undoes the click, both moves and the switch, in the list and in the file.
  for (int i = 0; i < 4; ++i) key("<Control-z>");
  EXPECT_EQ(rules_in(file("txtmd.json")), (RuleSet{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  EXPECT_EQ(rule_rows(), (Rows{"a -> 1", "b -> 2", "c -> 3"}));
  EXPECT_EQ(cells(0)[0], "☑");
  EXPECT_EQ(status(), "已撤销上一步对规则列表的修改");
  // In a text box Ctrl+Z is the box's, not the list's.
  answer("tk_messageBox", "yes");
  press(widget(clear_rules_button));
  interp().call("focus", "-force", text_box(find_box).path());
  settle();
  interp().call("event", "generate", text_box(find_box).path(), "<Control-z>");
  settle();
  EXPECT_TRUE(rule_rows().empty());
  key("<Control-z>");
  EXPECT_EQ(rule_rows().size(), 3u);  // the clear undone
}

TEST_F(RuleTableTest, TheEditDialogChangesTheRuleWhereItStandsInOneWrite) {
  write_bytes(
      file("txtmd.json"),
      R"({"rules": [{"find": "a", "replace": "1"}, {"find": "b", "replace": "2", "来源": "旧"},)"
      R"( {"find": "c", "replace": "3"}]})");
  start_window();
  click(1, "replace", 2);
  ASSERT_TRUE(dialog_open());
  EXPECT_EQ(tcl("wm title .rule_edit"), "编辑规则");
  EXPECT_EQ(box(dialog().find_box()), "b");
  EXPECT_EQ(box(dialog().replace_box()), "2");
  EXPECT_EQ(dialog().mode_box().cget("-values"), "跟随窗口 普通式 扩展式 正达式");
  EXPECT_EQ(tcl("grab current"), ".rule_edit");
  // 取消 changes nothing.
  set_box(dialog().find_box(), "x");
  press(dialog().cancel_button());
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(rule_rows(), (Rows{"a -> 1", "b -> 2", "c -> 3"}));

  menu(kEdit);
  ASSERT_TRUE(dialog_open());
  set_box(dialog().find_box(), "  乙\n行 ");
  set_box(dialog().replace_box(), "二");
  dialog().mode_box().call("set", "正达式");
  dialog().match_case().set_on(false);
  dialog().whole_word().set_on(true);
  dialog().enabled().set_on(false);
  dialog().set_comment("改过");
  press(dialog().ok_button());
  EXPECT_FALSE(dialog_open());
  const Rule edited{.find = "乙\n行",
                    .replace = "二",
                    .enabled = false,
                    .mode = SearchMode::pattern,
                    .match_case = false,
                    .whole_word = true,
                    .comment = "改过",
                    .unknown_members = {{"来源", "\"旧\""}}};
  EXPECT_EQ(rules_in(file("txtmd.json")), (RuleSet{{"a", "1"}, edited, {"c", "3"}}));
  EXPECT_EQ(cells(1), (Rows{"☐", "乙↵行", "二", "正Aa词注", ""}));
  EXPECT_EQ(status(), "第 2 条规则已修改并保存");

  // Deleting what matches: the replace text goes.
  menu(kEdit);
  dialog().deletes().set_on(true);
  press(dialog().ok_button());
  EXPECT_TRUE(rules_in(file("txtmd.json")).at(1).deletes);
  EXPECT_EQ(rules_in(file("txtmd.json")).at(1).replace, "");

  // Refused as an add is: an empty find text, a pattern that does not compile (its place
  // selected); the dialog stays open.
  menu(kEdit);
  set_box(dialog().find_box(), " ");
  press(dialog().ok_button());
  EXPECT_TRUE(dialog_open());
  EXPECT_EQ(message_boxes().back(), "error|错误|查找和替换的文本不能为空");
  set_box(dialog().find_box(), "ab(c");
  press(dialog().ok_button());
  EXPECT_TRUE(dialog_open());
  EXPECT_TRUE(message_boxes().back().starts_with(
      "error|规则无效|无法使用这条规则：正则表达式无效（位置 4）"))
      << message_boxes().back();
  press(dialog().cancel_button());
  EXPECT_EQ(rules_in(file("txtmd.json")).at(1).find, "乙\n行");

  // Ctrl+Z takes the edits back, in the file too.
  key("<Control-z>");
  key("<Control-z>");
  EXPECT_EQ(rules_in(file("txtmd.json")),
            (RuleSet{{"a", "1"},
                     {.find = "b", .replace = "2", .unknown_members = {{"来源", "\"旧\""}}},
                     {"c", "3"}}));
}

TEST_F(RuleTableTest, AnAddRecordsTheModeAndTheTwoOptionsAndAsksBeforeDeleting) {
  start_window();
  EXPECT_TRUE(check_button(match_case_check).is_on());
  EXPECT_FALSE(check_button(whole_word_check).is_on());
  add("a", "1");
  press(widget(extended_check));
  check_button(match_case_check).set_on(false);
  check_button(whole_word_check).set_on(true);
  add("b\\t", "2");
  // The mode buttons change later: the rules keep the mode they were added in.
  press(widget(pattern_check));
  RuleSet expected = {{.find = "a", .replace = "1", .mode = SearchMode::plain},
                      {.find = "b\\t",
                       .replace = "2",
                       .mode = SearchMode::extended,
                       .match_case = false,
                       .whole_word = true}};
  EXPECT_EQ(rules_in(file("txtmd.json")), expected);
  EXPECT_NE(read_bytes(file("txtmd.json")).find("\"mode\": \"plain\""), std::string::npos);

  // An empty replace box asks: 否 adds nothing, 是 a rule that deletes what matches.
  answer("tk_messageBox", "no");
  add("c", " ");
  EXPECT_EQ(rules_in(file("txtmd.json")).size(), 2u);
  answer("tk_messageBox", "yes");
  add("c", "");
  const std::vector<DialogCall> questions = dialog_calls("tk_messageBox");
  EXPECT_EQ(questions.back().options.at("-message"), "替换内容为空：要删除所有匹配的文字吗？");
  ASSERT_EQ(rules_in(file("txtmd.json")).size(), 3u);
  EXPECT_TRUE(rules_in(file("txtmd.json")).back().deletes);
  EXPECT_EQ(rule_rows().back(), "c -> ");
}

TEST_F(RuleTableTest, AnAddOfAPatternOrEscapeThatCannotBeUsedIsRefusedAndShowsWhere) {
  start_window();
  press(widget(pattern_check));
  add("  ab(c", "x");
  EXPECT_TRUE(rule_rows().empty());
  EXPECT_TRUE(message_boxes().back().starts_with(
      "error|规则无效|无法使用这条规则：正则表达式无效（位置 4）"))
      << message_boxes().back();
  // The place is in the box as typed, after the spaces the add trims.
  EXPECT_EQ(text_box(find_box).call("index", "sel.first"), "1.6");
  EXPECT_EQ(box(text_box(find_box)), "  ab(c") << "the box keeps its text";

  press(widget(extended_check));
  add("ok\\n\\q", "x");
  EXPECT_TRUE(rule_rows().empty());
  EXPECT_TRUE(message_boxes().back().starts_with("error|规则无效|无法使用这条规则："))
      << message_boxes().back();
  EXPECT_EQ(text_box(find_box).call("get", "sel.first", "sel.last"), "\\q");
  EXPECT_FALSE(path_exists(file("txtmd.json")) && !rules_in(file("txtmd.json")).empty());
}

TEST_F(RuleTableTest, ARunShowsEachRulesReplacementsAndMarksTheRulesThatReplacedNothing) {
  write_bytes(file("txtmd.json"), full_form({{"a", "1"}, {"zz", "2"}, {"b", "3"}}));
  write_bytes(file("one.txt"), "aab");
  write_bytes(file("two.txt"), "a");
  start_window();
  window_->files().on_drop("\"" + file("one.txt") + "\" \"" + file("two.txt") + "\"");
  convert();
  EXPECT_EQ(cells(0)[4], "3");
  EXPECT_EQ(cells(1)[4], "0");
  EXPECT_EQ(cells(2)[4], "1");
  EXPECT_EQ(tags(1), Rows{"unused"});
  EXPECT_EQ(tags(0), Rows{});
  // A preview counts alike; a rule switched off meanwhile counts 0 and is not marked.
  write_bytes(file("two.txt"), "zz");
  select({2});
  menu(kDisable);
  EXPECT_EQ(cells(2)[4], "");
  window_->open_preview();
  ASSERT_TRUE(pump_until([&] { return window_->preview() && !window_->preview()->filling(); }));
  settle();
  EXPECT_EQ(cells(0)[4], "2");
  EXPECT_EQ(cells(1)[4], "1");
  EXPECT_EQ(cells(2)[4], "0");
  EXPECT_EQ(tags(1), Rows{});
  EXPECT_EQ(tags(2), Rows{"off"});
}


// "添加简繁转换…": the dialog's ten choices; the one chosen is added at the end of the list
// and of the rule file, shown by its text; cancelled, nothing changes. 编辑规则… on it offers
// the same choice and changes the rule where it stands.
TEST_F(RuleTableTest, AConversionRuleIsAddedAndEditedThroughItsChoiceDialog) {
  write_bytes(file("txtmd.json"), full_form({{"a", "1"}}));
  start_window();
  const std::string add_entry = "7";  // after the table's six entries and a separator
  EXPECT_EQ(window_->rule_list_menu().call("entrycget", add_entry, "-label"), "添加简繁转换…");

  // The dialog, once it is up: its title and choices are noted, then one is taken (or it
  // is cancelled).
  const auto answer_dialog = [&](const std::string& action, const std::function<void()>& open) {
    tcl("after 20 {set ::seen_title [wm title .choice_dialog]; set ::seen {};"
        " for {set i 0} {[winfo exists .choice_dialog.f.c$i]} {incr i} {"
        " lappend ::seen [.choice_dialog.f.c$i cget -text] }; " +
        action + "}");
    open();
  };
  const auto add = [&] { window_->rule_list_menu().call("invoke", add_entry); };
  answer_dialog("destroy .choice_dialog", add);
  EXPECT_EQ(tcl("set ::seen_title"), "添加简繁转换");
  EXPECT_EQ(interp().list_elements(tcl("set ::seen")),
            Rows({"简体→繁体 s2t", "繁体→简体 t2s", "简体→台湾正体 s2tw", "台湾正体→简体 tw2s",
                  "简体→台湾正体（含用词）s2twp", "台湾正体→简体（含用词）tw2sp",
                  "简体→香港繁体 s2hk", "香港繁体→简体 hk2s", "繁体→台湾正体 t2tw",
                  "繁体→香港繁体 t2hk"}));
  EXPECT_EQ(rules_in(file("txtmd.json")).size(), 1u);

  answer_dialog(".choice_dialog.f.c1 invoke; .choice_dialog.f.ok invoke", add);
  EXPECT_EQ(cells(1).at(1), "简繁转换：繁体 → 简体（t2s）");
  EXPECT_EQ(rules_in(file("txtmd.json")),
            (RuleSet{{"a", "1"}, Rule{.convert = ChineseConversion::t2s}}));

  select({1});
  answer_dialog(".choice_dialog.f.c3 invoke; .choice_dialog.f.ok invoke", [&] { menu(kEdit); });
  EXPECT_EQ(tcl("set ::seen_title"), "编辑简繁转换");
  EXPECT_EQ(cells(1).at(1), "简繁转换：台湾正体 → 简体（tw2s）");
  EXPECT_EQ(rules_in(file("txtmd.json")),
            (RuleSet{{"a", "1"}, Rule{.convert = ChineseConversion::tw2s}}));
  EXPECT_EQ(status(), "第 2 条规则已修改并保存");
}

}  // namespace
}  // namespace quillmere::testing
