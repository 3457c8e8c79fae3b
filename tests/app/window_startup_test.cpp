// The main window at start-up: its widget table, geometry, theme, icon and the loading of
// the rule files.
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/window/widget_table.h"
#include "app/window/window_geometry.h"
#include "app/window/window_widgets.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

// The Tk class each kind of widget of the table is made as.
std::string tk_class_of(WidgetKind kind) {
  // Each WidgetKind maps to one Tk class name: the themed kinds carry the T prefix (TScrollbar,
  // TButton, TCheckbutton, TLabel), while list boxes and text boxes are the classic Listbox and
  // Text classes.
  switch (kind) {
    case WidgetKind::list_box:
      return "Listbox";
    case WidgetKind::tree_view:
      return "Treeview";
    case WidgetKind::scroll_bar:
      return "TScrollbar";
    case WidgetKind::text_box:
      return "Text";
    case WidgetKind::button:
      return "TButton";
    case WidgetKind::check_button:
      return "TCheckbutton";
    case WidgetKind::label:
      return "TLabel";
  }
  // Reached only for a value outside the enumerators, so a mismatch shows up readably in the
  // failure message.
  return "(unknown kind)";
}

// The Tcl path of a row's widget.
std::string path_of(const WidgetRow& row) {
  // Every table widget is a direct child of the root window ".", so its path is the row's id after
  // a dot.
  return std::string(".").append(row.id);
}

TEST_F(WindowTest, WidgetsFollowTheTableInOrderPlaceKindAndState) {
  start_window();
  std::vector<std::string> created;
  // Only children whose names start with ".tk_" belong to the table; the leading dot is cut so the
  // names compare with the table's ids, in the table's order.
  for (const std::string& child : interp().list_elements(tcl("winfo children ."))) {
    if (child.starts_with(".tk_")) created.push_back(child.substr(1));
  }
  std::vector<std::string> table_order;
  for (const WidgetRow& row : widget_table()) table_order.emplace_back(row.id);
  EXPECT_EQ(created, table_order);
  EXPECT_EQ(table_order.size(), 31u);

  // Pixels per inch of the display, rounded to a whole number, which is the figure the layout is
  // scaled by; at 96 every place stays as in the table.
  const int dpi = std::stoi(tcl("expr {round([winfo fpixels . 1i])}"));

  for (const WidgetRow& row : widget_table()) {
    const std::string path = path_of(row);
    SCOPED_TRACE(path);
    const std::string widget_class = interp().call("winfo", "class", path);
    EXPECT_EQ(widget_class, tk_class_of(row.kind));
    // The table's place, scaled to the display's resolution.
    const tk::Placement at = scaled(row.place, dpi);
    const std::string place = interp().call("place", "info", path);
    // place info returns a Tcl dict, and each of the four options must equal the scaled value
    // written as a decimal integer.
    for (const auto& [option, value] : {std::pair{"-x", at.x},
                                        {"-y", at.y},
                                        {"-width", at.width},
                                        {"-height", at.height}}) {
      EXPECT_EQ(interp().call("dict", "get", place, option), std::to_string(value)) << option;
    }
    if (!row.text.empty()) {
      EXPECT_EQ(interp().call(path, "cget", "-text"), row.text);
    }
    // Neither kind takes keyboard focus, and -command must name an existing Tcl command, since
    // info commands echoes the name back only when it exists.
    if (widget_class == "TButton" || widget_class == "TCheckbutton") {
      EXPECT_EQ(interp().call(path, "cget", "-takefocus"), "0");
      const std::string command = interp().call(path, "cget", "-command");
      // Buttons run their commands; the check buttons keep the mode boxes to one choice
      // and save the window's settings.
      EXPECT_EQ(interp().call("info", "commands", command), command) << "a bound command";
    }
    if (row.kind == WidgetKind::check_button) {
      // cget -variable yields the variable's name, and set with one argument reads its value,
      // which must be "1" or "0" as the row's checked flag says.
      EXPECT_EQ(interp().call("set", interp().call(path, "cget", "-variable")),
                row.checked ? "1" : "0");
    }
    if (widget_class == "TLabel") {
      EXPECT_EQ(interp().call(path, "cget", "-anchor"), "center");
    }
    if (widget_class == "Listbox") {
      EXPECT_EQ(interp().call(path, "cget", "-selectmode"), "browse");
      EXPECT_EQ(interp().call(path, "size"), "0");
    }
    if (widget_class == "Text") {
      EXPECT_EQ(interp().call(path, "get", "1.0", "end-1c"), "");
    }
  }
  // lmap with continue keeps only widgets whose class ends in Scrollbar, themed or not, so exactly
  // these two paths, in this order, may be scroll bars.
  EXPECT_EQ(tcl("lmap w [winfo children .] {expr {[string match *Scrollbar [winfo class $w]] ? $w "
                ": [continue]}}"),
            ".tk_scroll_bar_file_list .tk_scrollbar_rule_list")
      << "the file list's and the rule table's scroll bars only";
}

TEST_F(WindowTest, EachRoleAccessorGivesTheWidgetOfItsRow) {
  start_window();
  const WinGUI& w = *window_;
  // Roles are numbered from 0 up to kWidgetRoles minus 1, one per table row, so the cast below
  // visits each role once.
  ASSERT_EQ(kWidgetRoles, widget_table().size());
  for (std::size_t i = 0; i < kWidgetRoles; ++i) {
    const auto role = static_cast<WidgetRole>(i);
    const tk::Widget* widget = &w.widgets().widget(role);
    const WidgetRow& row = widget_row(role);
    EXPECT_EQ(row.role, role);
    EXPECT_EQ(widget->path(), path_of(row));
    EXPECT_EQ(interp().call("winfo", "exists", widget->path()), "1") << row.id;
  }
  // The check buttons read their own variables.
  EXPECT_TRUE(check_button(plain_check).is_on());
  EXPECT_FALSE(check_button(pattern_check).is_on());
  // Pressing the pattern box turns it on through its own variable, and the checks that follow read
  // the state after that press.
  press(check_button(pattern_check));
  EXPECT_TRUE(check_button(pattern_check).is_on());
  EXPECT_TRUE(check_button(beside_sources_check).is_on());
  EXPECT_FALSE(check_button(extended_check).is_on());
}

// The binding table gives each button and check button exactly one action, and nothing
// else any; a table that does not is refused before a widget is made.
TEST_F(WindowTest, EachButtonRunsTheOneActionBoundToItsRole) {
  std::vector<WidgetRole> pressed;
  std::vector<RoleAction> actions;
  for (const WidgetRow& row : widget_table()) {
    if (row.kind == WidgetKind::button || row.kind == WidgetKind::check_button) {
      // Each action records its role in pressed, which is captured by reference; the role is
      // copied so every closure keeps its own.
      actions.push_back({row.role, [&pressed, role = row.role] { pressed.push_back(role); }});
    }
  }
  // Three faulty tables: the first action left out, the last action bound twice, and an action
  // bound to the status label, which is not a button.
  std::vector<RoleAction> missing(actions.begin() + 1, actions.end());
  std::vector<RoleAction> twice = actions;
  twice.push_back(actions.back());
  std::vector<RoleAction> on_a_label = actions;
  on_a_label.push_back({WidgetRole::status_label, [] {}});
  for (const std::vector<RoleAction>* wrong : {&missing, &twice, &on_a_label}) {
    EXPECT_THROW(WindowWidgets::make(interp(), *wrong), std::logic_error);
    // After each refusal the root must still have no children, so a refused table leaves no widget
    // behind.
    EXPECT_EQ(tcl("winfo children ."), "") << "no widget made";
  }

  const WindowWidgets widgets = WindowWidgets::make(interp(), actions);
  for (const RoleAction& bound : actions) {
    pressed.clear();
    press(widgets.widget(bound.role));
    EXPECT_EQ(pressed, std::vector<WidgetRole>{bound.role}) << widget_row(bound.role).id;
  }
  // A button role's widget is not held as a list box, so asking for it as one throws from the
  // variant access.
  EXPECT_THROW(widgets.list_box(WidgetRole::convert_button), std::bad_variant_access);
}

TEST_F(WindowTest, WindowIsFixedCentredTitledAndThemed) {
  start_window();
  EXPECT_EQ(tcl("wm title ."), "Quillmere");
  EXPECT_EQ(tcl("wm resizable ."), "0 0");
  const int screen_width = std::stoi(tcl("winfo screenwidth ."));
  const int screen_height = std::stoi(tcl("winfo screenheight ."));
  // 800 by 600 at 96 DPI, scaled to the display's resolution.
  const int dpi = std::stoi(tcl("expr {round([winfo fpixels . 1i])}"));
  // Integer rounding to the nearest pixel: at 120 DPI, (96000 + 48) / 96 is 1000 and (72000 + 48)
  // / 96 is 750; at 150 DPI the height (90000 + 48) / 96 is 938.
  const int width = (800 * dpi + 48) / 96;
  const int height = (600 * dpi + 48) / 96;
  // The offsets use integer division, which in C++ cuts toward zero, so a window larger than the
  // screen gets a negative offset rounded toward zero.
  EXPECT_EQ(tcl("wm geometry ."), std::to_string(width) + "x" + std::to_string(height) + "+" +
                                      std::to_string((screen_width - width) / 2) + "+" +
                                      std::to_string((screen_height - height) / 2));
  EXPECT_EQ(tcl("ttk::style theme use"), "clam");
}

TEST_F(WindowTest, FirstStartInAnEmptyFolderCreatesTheDefaultRuleFile) {
  start_window();
  // The default rule file is written with an empty rule list, and no record of an imported file is
  // created.
  EXPECT_EQ(read_bytes(file("txtmd.json")), "{\"rules\": []}");
  EXPECT_FALSE(std::filesystem::exists(file("last_config.json")));
  EXPECT_TRUE(rule_rows().empty());
  EXPECT_EQ(status(), "等待转换");
  EXPECT_TRUE(message_boxes().empty());
  // The shortcut helper is called exactly once during start-up.
  EXPECT_EQ(shortcut_calls_, 1);
  // The shortcut comes before the icon, which is missing here and does not stop start-up.
  ASSERT_EQ(console_.size(), 2u);
  EXPECT_EQ(console_[0], "快捷方式创建成功");
  EXPECT_TRUE(console_[1].starts_with("Error setting icon: ")) << console_[1];
  EXPECT_EQ(tcl("winfo exists ."), "1");
}

TEST_F(WindowTest, StartWithARecordShowsTheImportedRulesAndSavesGoThere) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "c", "replace": "d"}]})");
  // The extra "note" key is not carried into the file that the save below writes.
  write_bytes(file("mine.json"), R"({"rules": [{"find": "甲", "replace": "乙"}], "note": 1})");
  write_bytes(file("last_config.json"),
              "{\"last_imported_rule_file\": \"" + file("mine.json") + "\"}");
  start_window();
  EXPECT_EQ(rule_rows(), std::vector<std::string>{"甲 -> 乙"});
  EXPECT_EQ(window_->last_imported_rule_file(), file("mine.json"));
  EXPECT_EQ(status(), "等待转换");

  // With a record, saving goes to the imported file, rewritten with CRLF line ends and four-space
  // indents, while txtmd.json stays as it was, byte for byte.
  press(widget(save_rules_button));
  EXPECT_EQ(status(), "规则保存成功");
  EXPECT_EQ(read_bytes(file("mine.json")),
            "{\r\n    \"rules\": [\r\n        {\r\n            \"find\": \"甲\",\r\n"
            "            \"replace\": \"乙\"\r\n        }\r\n    ]\r\n}");
  EXPECT_EQ(read_bytes(file("txtmd.json")), R"({"rules": [{"find": "c", "replace": "d"}]})");
}

TEST_F(WindowTest, StartWithARecordOfADeletedFileKeepsTheDefaultRules) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "c", "replace": "d"}]})");
  write_bytes(file("last_config.json"),
              "{\"last_imported_rule_file\": \"" + file("gone.json") + "\"}");
  start_window();
  EXPECT_EQ(rule_rows(), std::vector<std::string>{"c -> d"});
  // The record of a file that no longer exists is dropped rather than kept.
  EXPECT_FALSE(window_->last_imported_rule_file().has_value());
}

TEST_F(WindowTest, IconFileBecomesTheWindowIconOrIsReportedOnTheConsole) {
  const char* test_data = std::getenv("QUILLMERE_TEST_DATA");
  ASSERT_NE(test_data, nullptr);
  // The icon file lies two folders above the test data directory, under resources.
  icon_file_ = (std::filesystem::path(test_data) / ".." / ".." / "resources" / "3232.ico").string();
  start_window();
  EXPECT_EQ(console_, std::vector<std::string>{"快捷方式创建成功"});
  // The image named quillmere_icon1 must exist and be 32 pixels wide.
  EXPECT_EQ(tcl("image width quillmere_icon1"), "32") << "every size of the icon file was read";

  console_.clear();
  write_bytes(file("broken.ico"), "not an icon");
  icon_file_ = file("broken.ico");
  // set_icon reads icon_file_ again, so it can run after start-up; a file that is not an icon is
  // reported on the console as a single line.
  window_->set_icon();
  ASSERT_EQ(console_.size(), 1u);
  EXPECT_TRUE(console_[0].starts_with("Error setting icon: ")) << console_[0];
}

TEST_F(WindowTest, WithoutTkdndTheWindowOpensWithoutDrops) {
  // The ifneeded script for tkdnd raises an error, so loading the package fails with that message,
  // which the window reports as one error line and keeps starting.
  tcl("package ifneeded tkdnd 99 {error {no such library}}");
  start_window();
  ASSERT_EQ(error_lines_.size(), 1u);
  EXPECT_EQ(error_lines_[0], "拖放功能不可用: no such library");
  // Without the package the file list gets no drop binding, and the status is the usual one.
  EXPECT_EQ(interp().call("bind", list_box(file_list).path(), "<<DropTargetTypes>>"), "");
  EXPECT_EQ(status(), "等待转换");
}

}  // namespace
}  // namespace quillmere::testing
