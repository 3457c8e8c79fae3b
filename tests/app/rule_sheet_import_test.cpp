// Spreadsheet rule files in the real window: "导入规则" reads a CSV or TSV table, in UTF-8
// or GBK, into a JSON rule file beside it that becomes the imported one; "规则另保存为"
// writes a .csv name as a table that reads back as the same rules.
#include "fs/file_io.h"
#include "rule_sets/last_import_record.h"
#include "rule_sets/rule_file_loading.h"
#include "rule_sets/rule_sheet.h"
#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

// Parses the JSON rule file with rule_objects strictness and keeps only its rules, so the tests
// compare rule lists, not the file's layout.
RuleSet rules_in(const std::string& path) {
  return load_rule_file(path, RuleFileStrictness::rule_objects).rules();
}

TEST_F(WindowTest, ImportedTablesInUtf8AndGbkBecomeRuleFilesBesideThem) {
  // The rule file the window starts with holds one rule, so the row "old -> x" shows whether a
  // later import replaced the list.
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "old", "replace": "x"}]})");
  // The header is in Chinese. The first row quotes a find text that holds a comma and doubled
  // quotes, its mode cell reads 正则, and its quoted comment spans two lines. The second row leaves
  // mode and comment empty, so that rule keeps its defaults.
  const std::string utf8_table =
      "\xEF\xBB\xBF查找,替换,方式,备注\r\n\"甲,\"\"乙\"\"\",丙,正则,\"两行\n说明\"\r\n丁,戊,,\r\n";
  write_bytes(file("词表.csv"), utf8_table);
  // 查找\t替换 / 繁體\t简体, as a spreadsheet on a Chinese Windows saves it.
  write_bytes(file("gbk.TSV"),
              "\xB2\xE9\xD5\xD2\t\xCC\xE6\xBB\xBB\r\n\xB7\xB1\xF3\x77\t\xBC\xF2\xCC\xE5\r\n");
  // The mode cell "regex" is not a word the reader knows. The error names row 2 and column 2,
  // counting the header row as row 1.
  write_bytes(file("bad.csv"), "find,mode\na,regex\n");
  start_window();
  // The open dialog is answered with this path before the button is pressed.
  answer("tk_getOpenFile", file("bad.csv"));
  press(widget(import_rules_button));
  EXPECT_EQ(message_boxes(),
            Rows({"error|错误|文件格式不正确或损坏: 第 2 行第 2 列（方式）：“regex”应为 plain、"
                  "extended 或 pattern（普通、扩展或正则）"}));
  // A refused table makes no JSON beside it and leaves the loaded list as it was.
  EXPECT_FALSE(path_exists(file("bad.json")));
  EXPECT_EQ(rule_rows(), Rows({"old -> x"}));

  answer("tk_getOpenFile", file("词表.csv"));
  press(widget(import_rules_button));
  const RuleSet imported = {
      {.find = "甲,\"乙\"", .replace = "丙", .mode = SearchMode::pattern, .comment = "两行\n说明"},
      {"丁", "戊"}};
  EXPECT_EQ(rules_in(file("词表.json")), imported);
  EXPECT_EQ(rule_rows(), Rows({"甲,\"乙\" -> 丙", "丁 -> 戊"}));
  // The imported file becomes the JSON made beside the table, not the table itself.
  EXPECT_EQ(window_->last_imported_rule_file(), file("词表.json"));
  EXPECT_EQ(status(), "已从 " + file("词表.csv") + " 导入 2 条规则，保存为 " + file("词表.json"));
  EXPECT_EQ(read_bytes(file("词表.csv")), utf8_table);  // the table stays as it is
  // The same JSON path is written to the import record.
  EXPECT_EQ(recorded_rule_file(), file("词表.json"));
  // The open dialog lists JSON and tables together first, then each kind alone.
  EXPECT_EQ(dialog_calls("tk_getOpenFile").at(0).options.at("-filetypes"),
            "{规则文件或表格 {*.json *.csv *.tsv}} {{JSON 文件} *.json} "
            "{表格（CSV、TSV） {*.csv *.tsv}}");

  // The upper-case extension still reads as a tab-separated table, and the JSON takes the table's
  // base name.
  answer("tk_getOpenFile", file("gbk.TSV"));
  press(widget(import_rules_button));
  EXPECT_EQ(rules_in(file("gbk.json")), (RuleSet{{"繁體", "简体"}}));
  EXPECT_EQ(rule_rows(), Rows({"繁體 -> 简体"}));
  EXPECT_EQ(window_->last_imported_rule_file(), file("gbk.json"));
  // The count stays at the one box from the bad table, so the GBK import succeeded without raising
  // any box.
  EXPECT_EQ(message_boxes().size(), 1u);  // no more boxes than the bad table's

  // The rule commands now change the rule file made of the table.
  set_box(text_box(find_box), "a");
  set_box(text_box(replace_box), "b");
  press(widget(add_rule_button));
  // An added rule records the window's mode.
  EXPECT_EQ(rules_in(file("gbk.json")),
            (RuleSet{{"繁體", "简体"}, {.find = "a", .replace = "b", .mode = SearchMode::plain}}));
}

// Seeds the default rule file, a table, and an existing JSON where the import would write.
TEST_F(WindowTest, ImportAsksBeforeItReplacesTheRuleFileBesideATable) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "old", "replace": "x"}]})");
  write_bytes(file("t.csv"), "a,b\n");
  const std::string existing = R"({"rules": [{"find": "kept", "replace": "y"}]})";
  write_bytes(file("t.json"), existing);
  start_window();
  answer("tk_getOpenFile", file("t.csv"));
  // The overwrite question is answered no. The existing JSON must stay byte for byte, the list
  // keeps "old -> x", and nothing counts as imported.
  answer("tk_messageBox", "no");
  press(widget(import_rules_button));
  EXPECT_EQ(message_boxes(), Rows({"question|规则文件已存在|" + file("t.json") +
                                   " 已存在：要用表格中的 1 条规则替换它吗？"}));
  EXPECT_EQ(read_bytes(file("t.json")), existing);
  EXPECT_EQ(rule_rows(), Rows({"old -> x"}));
  EXPECT_FALSE(window_->last_imported_rule_file().has_value());
  EXPECT_EQ(status(), "已取消导入");

  // The same import answered yes replaces t.json with the table's single rule.
  answer("tk_getOpenFile", file("t.csv"));
  answer("tk_messageBox", "yes");
  press(widget(import_rules_button));
  EXPECT_EQ(rules_in(file("t.json")), (RuleSet{{"a", "b"}}));
  EXPECT_EQ(rule_rows(), Rows({"a -> b"}));
  EXPECT_EQ(window_->last_imported_rule_file(), file("t.json"));
}

TEST_F(WindowTest, SaveAsCsvWritesATableThatReadsBackAsTheSameRules) {
  // The first rule needs CSV quoting for its comma and quotes. The second has a line break and
  // sets every field away from its default.
  write_bytes(file("txtmd.json"),
              R"({"rules": [{"find": "a,b", "replace": "say \"hi\""},)"
              R"( {"find": "x\ny", "replace": "", "delete": true, "mode": "pattern",)"
              R"(  "match_case": false, "enabled": false, "comment": "备注"}]})");
  start_window();
  answer("tk_getSaveFile", file("out.csv"));
  press(widget(save_rules_as_button));
  EXPECT_EQ(message_boxes(), Rows({"info|成功|规则已成功保存到文件"}));
  // Each field gets its own column and lines end in CRLF. Booleans are spelled out, while the
  // default mode is left as an empty cell. Quoted cells keep their inner newline and double their
  // quotes.
  EXPECT_EQ(read_bytes(file("out.csv")),
            "\xEF\xBB\xBF"
            "find,replace,enabled,mode,match_case,whole_word,delete,comment\r\n"
            "\"a,b\",\"say \"\"hi\"\"\",true,,true,false,false,\r\n"
            "\"x\ny\",,false,pattern,false,false,true,备注\r\n");
  // Reading the written table back gives rules equal to those in the JSON it was saved from.
  EXPECT_EQ(load_rule_sheet(file("out.csv"), RuleSheetFormat::csv), rules_in(file("txtmd.json")));
  // The save dialog offers JSON and CSV only as separate kinds, with no combined entry.
  EXPECT_EQ(dialog_calls("tk_getSaveFile").at(0).options.at("-filetypes"),
            "{{JSON 文件} *.json} {{CSV 表格} *.csv}");
  // Saving as a table does not make it the imported rule file.
  EXPECT_FALSE(window_->last_imported_rule_file().has_value());
}

}  // namespace
}  // namespace quillmere::testing
