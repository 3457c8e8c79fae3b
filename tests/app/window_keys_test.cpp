// Keys of the main window: Delete in the lists, Ctrl+A in the text boxes; and Tk's own
// dialogs in Chinese.
#include "rule_sets/rule_file_loading.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

// A key pressed in a widget that has the focus, as the window system would deliver it.
void press_key(tk::Interpreter& interp, const tk::Widget& widget, const std::string& key) {
  interp.call("focus", "-force", widget.path());
  interp.eval("update");
  interp.call("event", "generate", widget.path(), key);
  interp.eval("update");
}

TEST_F(WindowTest, DeleteRemovesTheSelectedRowOfEitherList) {
  write_bytes(file("txtmd.json"),
              R"({"rules": [{"find": "a", "replace": "1"}, {"find": "b", "replace": "2"}]})");
  start_window();
  window_->files().on_drop("\"" + file("x.txt") + "\" \"" + file("y.txt") + "\"");

  press_key(interp(), list_box(file_list), "<Delete>");  // nothing selected
  EXPECT_EQ(file_rows().size(), 2u);
  select_row(list_box(file_list), 0);
  press_key(interp(), list_box(file_list), "<Delete>");
  EXPECT_EQ(file_rows(), Rows{file("y.txt")});

  select_row(tree_view(rule_list), 1);
  press_key(interp(), tree_view(rule_list), "<Delete>");
  EXPECT_EQ(rule_rows(), Rows{"a -> 1"});
  // As the menu's delete: the rule file loses the rule too.
  EXPECT_EQ(load_rule_file(file("txtmd.json"), RuleFileStrictness::rule_objects).rules(),
            (RuleSet{{"a", "1"}}));
}

TEST_F(WindowTest, ControlASelectsTheWholeTextOfTheBoxes) {
  start_window();
  for (const tk::TextBox* text_box : {&text_box(find_box), &text_box(replace_box)}) {
    set_box(*text_box, "第一行\n第二行");
    text_box->call("mark", "set", "insert", "2.1");
    press_key(interp(), *text_box, "<Control-a>");
    EXPECT_EQ(text_box->call("get", "sel.first", "sel.last"), "第一行\n第二行");
    EXPECT_EQ(box(*text_box), "第一行\n第二行");  // nothing typed, nothing lost
  }
}

TEST_F(WindowTest, TheToolkitsOwnDialogsSpeakChinese) {
  start_window();
  if (tcl("tk windowingsystem") == "win32") GTEST_SKIP() << "Windows shows its own dialogs";
  EXPECT_EQ(tcl("namespace eval ::tk { ::msgcat::mc Open }"), "打开");
  EXPECT_EQ(tcl("namespace eval ::tk { ::msgcat::mc Cancel }"), "取消");
  // A question's buttons are the answers its text names: 是 and 否, not 确定 and 取消.
  EXPECT_EQ(tcl("namespace eval ::tk { ::msgcat::mc &Yes }"), "&是");
  EXPECT_EQ(tcl("namespace eval ::tk { ::msgcat::mc &No }"), "&否");
}

}  // namespace
}  // namespace quillmere::testing
