// The main window at start-up: its widget table, geometry, theme, icon and the loading of
// the rule files.
#include <cstdlib>
#include <filesystem>

#include "window_fixture.h"

namespace quillmere::testing {
namespace {

struct WidgetRow {
  const char* name;
  const char* widget_class;
  int x, y, width, height;
  const char* text;     // nullptr for list and text boxes
  const char* checked;  // "1" or "0" for check buttons
};

// Creation order, classes, places and texts of every widget of the window.
const WidgetRow kWidgetTable[] = {
    {"tk_list_box_m3jw7ahp", "Listbox", 17, 42, 499, 130, nullptr, nullptr},
    {"tk_list_box_m3jw7v3q", "Listbox", 17, 305, 301, 270, nullptr, nullptr},
    {"tk_button_m3jwdczw", "TButton", 178, 0, 132, 30, "导入文件", nullptr},
    {"tk_button_m3jwdrr5", "TButton", 549, 40, 132, 30, "输出文件路径", nullptr},
    {"tk_button_m3jwfp3m", "TButton", 354, 0, 132, 30, "清空文件列表", nullptr},
    {"tk_check_button_m3jwld34", "TCheckbutton", 548, 80, 131, 30, "输出到源文件所在", "1"},
    {"tk_button_m3jwop1a", "TButton", 355, 306, 132, 30, "导入规则", nullptr},
    {"tk_button_m3jwpx0v", "TButton", 358, 361, 132, 30, "保存当前规则", nullptr},
    {"tk_text_m3jws3md", "Text", 539, 169, 242, 160, nullptr, nullptr},
    {"tk_label_m3jwstcw", "TLabel", 604, 127, 146, 31, "输入要查找的内容", nullptr},
    {"tk_label_m3jwttkr", "TLabel", 604, 353, 130, 30, "输入要替换的内容", nullptr},
    {"tk_button_m3jwwyms", "TButton", 348, 429, 161, 30, "添加规则合并保存", nullptr},
    {"tk_button_m3jwyapr", "TButton", 348, 480, 161, 30, "规则另保存为", nullptr},
    {"tk_button_m3k5549l", "TButton", 348, 533, 161, 30, "清空规则列表", nullptr},
    {"tk_button_m3jwz519", "TButton", 639, 0, 124, 32, "一键开始转换", nullptr},
    {"tk_text_m3jx31pb", "Text", 539, 393, 242, 160, nullptr, nullptr},
    {"tk_label_m3jx3nvs", "TLabel", 646, 566, 147, 30, "版本号：1.9.85.10.18", nullptr},
    {"tk_label_conversion_status", "TLabel", 355, 240, 132, 30, "等待转换", nullptr},
    {"tk_check_button_m3kbnzrz", "TCheckbutton", 27, 201, 80, 30, "普通式", "1"},
    {"tk_check_button_m3kbogrh", "TCheckbutton", 118, 201, 80, 30, "扩展式", "0"},
    {"tk_check_button_m3kbosq4", "TCheckbutton", 202, 201, 80, 30, "正达式", "0"},
    {"tk_button_m3mre811", "TButton", 543, 565, 85, 30, "使用说明", nullptr},
    {"tk_label_m3nwl95j", "TLabel", 21, 12, 110, 30, "要转换的文件列表", nullptr},
    {"tk_label_m3nwlykl", "TLabel", 0, 275, 128, 30, "转换规则明细", nullptr},
};

TEST_F(WindowTest, WidgetsFollowTheTableInOrderPlaceKindAndState) {
  start_window();
  std::vector<std::string> created;
  for (const std::string& child : interp().list_elements(tcl("winfo children ."))) {
    if (child.starts_with(".tk_")) created.push_back(child.substr(1));
  }
  std::vector<std::string> table_order;
  for (const WidgetRow& row : kWidgetTable) table_order.emplace_back(row.name);
  EXPECT_EQ(created, table_order);

  for (const WidgetRow& row : kWidgetTable) {
    SCOPED_TRACE(row.name);
    const std::string path = std::string(".") + row.name;
    const std::string widget_class = interp().call("winfo", "class", path);
    EXPECT_EQ(widget_class, row.widget_class);
    const std::string place = interp().call("place", "info", path);
    for (const auto& [option, value] :
         {std::pair{"-x", row.x}, {"-y", row.y}, {"-width", row.width}, {"-height", row.height}}) {
      EXPECT_EQ(interp().call("dict", "get", place, option), std::to_string(value)) << option;
    }
    if (row.text) {
      EXPECT_EQ(interp().call(path, "cget", "-text"), row.text);
    }
    if (widget_class == "TButton" || widget_class == "TCheckbutton") {
      EXPECT_EQ(interp().call(path, "cget", "-takefocus"), "0");
      const std::string command = interp().call(path, "cget", "-command");
      if (widget_class == "TButton") {
        EXPECT_EQ(interp().call("info", "commands", command), command) << "a bound command";
      } else {
        EXPECT_EQ(command, "") << "check buttons have no command";
      }
    }
    if (row.checked) {
      EXPECT_EQ(interp().call("set", interp().call(path, "cget", "-variable")), row.checked);
    }
    if (widget_class == "TLabel") {
      EXPECT_EQ(interp().call(path, "cget", "-anchor"), "center");
    }
    if (widget_class == "Listbox") {
      EXPECT_EQ(interp().call(path, "cget", "-selectmode"), "browse");
      EXPECT_EQ(interp().call(path, "size"), "0");
    }
    if (widget_class == "Text") {
      EXPECT_EQ(box(path), "");
    }
  }
  EXPECT_EQ(tcl("lmap w [winfo children .] {expr {[string match *Scrollbar [winfo class $w]] ? $w "
                ": [continue]}}"),
            "")
      << "no scroll bars";
}

TEST_F(WindowTest, WindowIsFixedCentredTitledAndThemed) {
  start_window();
  EXPECT_EQ(tcl("wm title ."), "Quillmere");
  EXPECT_EQ(tcl("wm resizable ."), "0 0");
  const int screen_width = std::stoi(tcl("winfo screenwidth ."));
  const int screen_height = std::stoi(tcl("winfo screenheight ."));
  EXPECT_EQ(tcl("wm geometry ."), "800x600+" + std::to_string((screen_width - 800) / 2) + "+" +
                                      std::to_string((screen_height - 600) / 2));
  EXPECT_EQ(tcl("ttk::style theme use"), "clam");
}

TEST_F(WindowTest, FirstStartInAnEmptyFolderCreatesTheDefaultRuleFile) {
  start_window();
  EXPECT_EQ(read_bytes(file("txtmd.json")), "{\"rules\": []}");
  EXPECT_FALSE(std::filesystem::exists(file("last_config.json")));
  EXPECT_TRUE(rule_rows().empty());
  EXPECT_EQ(status(), "等待转换");
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_EQ(shortcut_calls_, 1);
  // The shortcut comes before the icon, which is missing here and does not stop start-up.
  ASSERT_EQ(console_.size(), 2u);
  EXPECT_EQ(console_[0], "快捷方式创建成功");
  EXPECT_TRUE(console_[1].starts_with("Error setting icon: ")) << console_[1];
  EXPECT_EQ(tcl("winfo exists ."), "1");
}

TEST_F(WindowTest, StartWithARecordShowsTheImportedRulesAndSavesGoThere) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "c", "replace": "d"}]})");
  write_bytes(file("mine.json"), R"({"rules": [{"find": "甲", "replace": "乙"}], "note": 1})");
  write_bytes(file("last_config.json"),
              "{\"last_imported_rule_file\": \"" + file("mine.json") + "\"}");
  start_window();
  EXPECT_EQ(rule_rows(), std::vector<std::string>{"甲 -> 乙"});
  EXPECT_EQ(window_->last_imported_rule_file(), file("mine.json"));
  EXPECT_EQ(status(), "等待转换");

  tcl(".tk_button_m3jwpx0v invoke");  // 保存当前规则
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
  EXPECT_FALSE(window_->last_imported_rule_file().has_value());
}

TEST_F(WindowTest, IconFileBecomesTheWindowIconOrIsReportedOnTheConsole) {
  const char* test_data = std::getenv("QUILLMERE_TEST_DATA");
  ASSERT_NE(test_data, nullptr);
  icon_file_ = (std::filesystem::path(test_data) / ".." / ".." / "resources" / "3232.ico").string();
  start_window();
  EXPECT_EQ(console_, std::vector<std::string>{"快捷方式创建成功"});
  EXPECT_EQ(tcl("image width quillmere_icon1"), "32") << "every size of the icon file was read";

  console_.clear();
  write_bytes(file("broken.ico"), "not an icon");
  icon_file_ = file("broken.ico");
  window_->set_icon();
  ASSERT_EQ(console_.size(), 1u);
  EXPECT_TRUE(console_[0].starts_with("Error setting icon: ")) << console_[0];
}

TEST_F(WindowTest, WithoutTkdndTheWindowOpensWithoutDrops) {
  tcl("package ifneeded tkdnd 99 {error {no such library}}");
  start_window();
  ASSERT_EQ(error_lines_.size(), 1u);
  EXPECT_EQ(error_lines_[0], "拖放功能不可用: no such library");
  EXPECT_EQ(tcl("bind .tk_list_box_m3jw7ahp <<DropTargetTypes>>"), "");
  EXPECT_EQ(status(), "等待转换");
}

}  // namespace
}  // namespace quillmere::testing
