// Saving the rows, saving under a new name and importing a rule file; failed writes.
#include <gtest/gtest.h>

#include "fs/file_io.h"
#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

TEST_F(RuleStoreTest, SaveWritesTheRowsInFullForm) {
  // The stored file has members besides find and replace ("note" on its rule, "k" at the top), and
  // the old rule itself; the save is expected to write only the full form of the current rows, so
  // none of these is carried over.
  put_file("txtmd.json", R"({"rules": [{"find": "old", "replace": "x", "note": 1}], "k": 2})");
  // A rule whose texts hold " -> " is saved as any other.
  window.model.take_rules({{"甲", "乙"}, {"a -> b", "x"}, {" a ", " b "}, {"c", ""}});
  // On success save_current_rules returns true and reports through one status line with no error
  // box.
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("txtmd.json"),
            full_form({{"甲", "乙"}, {"a -> b", "x"}, {" a ", " b "}, {"c", ""}}));
  EXPECT_TRUE(window.error_boxes.empty());
  EXPECT_EQ(window.statuses, std::vector<std::string>{"规则保存成功"});

  // With the model cleared the save still writes: an empty list gives the full form with CRLF line
  // ends and a four-space indent, not an empty file.
  window.model.clear();
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("txtmd.json"), "{\r\n    \"rules\": []\r\n}");
}

TEST_F(RuleStoreTest, SaveThatCannotWriteReportsIt) {
  // A directory under the rule file's name makes the final replace step fail; the message gives
  // "无法替换 txtmd.json: " followed by the system's reason.
  std::filesystem::create_directory("txtmd.json");
  window.set_rows({"a -> b"});
  EXPECT_FALSE(store.save_current_rules());
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_EQ(window.error_boxes[0].title, "保存错误");
  EXPECT_TRUE(window.error_boxes[0].text.starts_with("无法保存规则: 无法替换 txtmd.json: "))
      << window.error_boxes[0].text;
  EXPECT_EQ(window.statuses, std::vector<std::string>{"规则保存失败"});
  // Only the directory remains in the folder, so the failed save left no file of its own behind.
  EXPECT_EQ(folder_names(), std::set<std::string>{"txtmd.json"});
}

TEST_F(RuleStoreTest, SaveOfTextThatIsNotUtf8IsRefusedAndLeavesTheFile) {
  const std::string before = full_form({{"a", "b"}});
  put_file("txtmd.json", before);
  // C0 80 is an overlong encoding, which UTF-8 forbids; the check names the first bad byte
  // counting from 1, here the first byte of the find text.
  window.set_rows({"\xC0\x80 -> b"});
  EXPECT_FALSE(store.save_current_rules());
  // The refusal comes before any write, so the old bytes survive.
  EXPECT_EQ(file_bytes("txtmd.json"), before);
  EXPECT_EQ(window.error_boxes.at(0).text, "无法保存规则: 文本不是有效的 UTF-8（第 1 字节）");
}

TEST_F(RuleStoreTest, AWriteThatFailsLeavesTheOldFileByteForByte) {
  // A byte order mark and the compact layout differ from anything a save writes, so comparing
  // bytes shows whether any write reached the file.
  const std::string before = "\xEF\xBB\xBF{\"rules\": [{\"find\": \"a\", \"replace\": \"b\"}]}";
  put_file("txtmd.json", before);
  const std::set<std::string> names_before = folder_names();
  const std::string long_text(400, 'x');
  {
    // The 400-character find text makes every form of these rules longer than the limit of 100, so
    // each write inside the block fails; the test is skipped unless the limit is active.
    FileSizeLimit limit(100);
    SKIP_UNLESS_ACTIVE(limit);
    window.set_rows({long_text + " -> y"});
    EXPECT_FALSE(store.save_current_rules());
    EXPECT_EQ(window.statuses.back(), "规则保存失败");
    EXPECT_EQ(file_bytes("txtmd.json"), before);

    // An add fails the same way but is reported as a line in error_lines rather than as a box.
    EXPECT_FALSE(store.add_rule_to_config(long_text, "y"));
    EXPECT_EQ(file_bytes("txtmd.json"), before);
    ASSERT_EQ(window.error_lines.size(), 1u);
    EXPECT_TRUE(window.error_lines[0].starts_with("添加规则未写入文件: 无法写入 txtmd.json: "))
        << window.error_lines[0];
  }
  // The file now holds the long rule, so after deleting the short "a -> b" row what remains is
  // still over the limit and that write fails too.
  const std::string longer = full_form({{"a", "b"}, {long_text, "y"}});
  put_file("txtmd.json", longer);
  {
    FileSizeLimit limit(100);
    delete_row_shown_as(store, window, 0, "a -> b");
  }
  // The failed delete leaves the file as it was and adds a second error line.
  EXPECT_EQ(file_bytes("txtmd.json"), longer);
  EXPECT_EQ(window.error_lines.size(), 2u);
  EXPECT_EQ(folder_names(), names_before);  // no temporary file left behind
}

TEST_F(RuleStoreTest, SaveAsWritesTheFullFormAndChangesNothingElse) {
  put_file("txtmd.json", full_form({}));
  window.set_rows({"甲 -> 乙"});
  const RuleSet rules = store.current_rules();
  // Saving under a new name writes the full form there, but the active file stays txtmd.json and,
  // unlike an import, no last_config.json is written.
  store.save_rules(rules, absolute("另存.json"));
  EXPECT_EQ(file_bytes("另存.json"), full_form({{"甲", "乙"}}));
  EXPECT_EQ(window.info_boxes, one_box("成功", "规则已成功保存到文件"));
  EXPECT_EQ(store.active_rule_file(), "txtmd.json");
  EXPECT_FALSE(path_exists("last_config.json"));

  // The next plain save still goes to txtmd.json, which now gets the same rows.
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({{"甲", "乙"}}));
}

TEST_F(RuleStoreTest, SaveAsCancelledOrFailingIsReported) {
  // An empty path stands for a cancelled choice: nothing is written and an info box says so.
  store.save_rules({{"a", "b"}}, "");
  EXPECT_EQ(window.info_boxes, one_box("取消", "保存操作已取消"));

  std::filesystem::create_directory("folder.json");
  // A directory at the chosen path fails the replace step; this error box is titled "错误", not the
  // "保存错误" of save_current_rules, and its text has its own prefix.
  store.save_rules({{"a", "b"}}, "folder.json");
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_EQ(window.error_boxes[0].title, "错误");
  EXPECT_TRUE(window.error_boxes[0].text.starts_with("保存规则失败: 无法替换 folder.json: "))
      << window.error_boxes[0].text;
  // The info box count is still the one from the cancel: a failure adds no success box.
  EXPECT_EQ(window.info_boxes.size(), 1u);
}

TEST_F(RuleStoreTest, ImportReplacesTheRowsRewritesTheFileAndWritesTheRecord) {
  put_file("txtmd.json", full_form({{"默认", "规则"}}));
  make_folder(absolute("规则 集"));
  const std::string chosen = absolute("规则 集/导入.json");
  // The chosen file has a byte order mark, its members in another order, an extra member "x" on
  // the rule and an extra "other" at the top.
  const std::string original =
      "\xEF\xBB\xBF{\n  \"rules\": [{\"replace\": \"乙\", \"find\": \"甲\", \"x\": 1}],\n"
      "  \"other\": true\n}\n";
  put_file(chosen, original);
  window.set_rows({"默认 -> 规则"});
  store.load_rules(chosen);
  EXPECT_EQ(window.rows, std::vector<std::string>{"甲 -> 乙"});
  EXPECT_EQ(store.last_imported_rule_file(), chosen);
  // The rewrite keeps the rule's unknown member "x", its value held as the JSON text "1", but does
  // not keep the top-level "other".
  EXPECT_EQ(file_bytes(chosen),
            full_form({{.find = "甲", .replace = "乙", .unknown_members = {{"x", "1"}}}}));
  // The rewrite changed the file's bytes: the original is kept beside it first.
  EXPECT_EQ(file_bytes(chosen + ".bak"), original);
  // Both the status line and the error line name the backup by this form of its path, and no box
  // is shown.
  const std::string backup = in_working_folder(chosen + ".bak");
  EXPECT_EQ(window.statuses, std::vector<std::string>{
                                 "规则保存成功（导入的文件已改写为标准格式，原文件已备份到 " +
                                 backup + "）"});
  EXPECT_EQ(window.error_lines,
            std::vector<std::string>{"导入的规则文件 " + chosen +
                                     " 已改写为标准格式，原文件已备份到 " + backup});
  EXPECT_TRUE(window.error_boxes.empty());
  // The import records the chosen path in last_config.json so that a later start can load it.
  EXPECT_EQ(file_bytes("last_config.json"), last_import_record_form(chosen));

  // A file already in the full form is rewritten to the same bytes: no backup.
  const std::string plain = absolute("规则 集/标准.json");
  put_file(plain, full_form({{"丙", "丁"}}));
  window.reset();
  store.load_rules(plain);
  EXPECT_EQ(window.statuses, std::vector<std::string>{"规则保存成功"});
  EXPECT_FALSE(path_exists(plain + ".bak"));
  store.load_rules(chosen);  // back to the first import for the next start
  // Neither import touched txtmd.json, which keeps the rules it was given above.
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({{"默认", "规则"}}));

  // The next start shows the imported rules again.
  FakeRuleWindow next_window;
  RuleStore next(next_window.model, next_window.shell());
  // Called in the order of a start; the record's file replaces the default rows and becomes the
  // active file.
  next.initialize_config();
  next.load_initial_rules();
  next.load_last_imported_rules();
  EXPECT_EQ(next_window.rows, std::vector<std::string>{"甲 -> 乙"});
  EXPECT_EQ(next.active_rule_file(), chosen);
}

TEST_F(RuleStoreTest, ImportOfABadFileChangesNothing) {
  const std::string invalid = "文件格式不正确或损坏: JSON 文件格式不正确";
  // Four rejected files: a top-level array, "rules" as an object, a rule without "replace", and a
  // find text whose lead byte E7 starts a three-byte UTF-8 sequence that the closing quote cuts
  // short; that E7 is byte 22, after the 21 bytes of {"rules": [{"find": ".
  const std::pair<std::string, std::string> cases[] = {
      {"[{\"find\": \"a\", \"replace\": \"b\"}]", invalid},
      {R"({"rules": {"find": "a", "replace": "b"}})", invalid},
      {R"({"rules": [{"find": "a"}]})", invalid},
      {"{\"rules\": [{\"find\": \"\xE7\x94\", \"replace\": \"b\"}]}",
       "文件格式不正确或损坏: 不是有效的 UTF-8 文本（第 22 字节）"},
  };
  put_file("txtmd.json", full_form({{"a", "b"}}));
  // For each case the rows, the bad file's bytes, the active file and the absent record all show
  // that nothing was changed.
  for (const auto& [bytes, text] : cases) {
    window.reset();
    window.set_rows({"a -> b"});
    put_file("bad.json", bytes);
    store.load_rules("bad.json");
    EXPECT_EQ(window.error_boxes, one_box("错误", text)) << bytes;
    EXPECT_EQ(window.rows, std::vector<std::string>{"a -> b"});
    EXPECT_EQ(file_bytes("bad.json"), bytes);
    EXPECT_EQ(store.active_rule_file(), "txtmd.json");
    EXPECT_FALSE(path_exists("last_config.json"));
  }
  window.reset();
  put_file("bad.json", "{\"rules\": [");
  store.load_rules("bad.json");
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_EQ(window.error_boxes[0].text, "文件格式不正确或损坏: 第 1 行第 12 列：文本意外结束，应为值");
}

TEST_F(RuleStoreTest, ImportCancelledOrUnreadable) {
  window.set_rows({"a -> b"});
  // An empty path is a cancelled choice and shows nothing at all.
  store.load_rules("");
  EXPECT_TRUE(window.showed_nothing());

  // A file that cannot be opened is reported as an error line, not a box, and the rows and the
  // active file stay.
  store.load_rules(absolute("missing.json"));
  EXPECT_EQ(window.rows, std::vector<std::string>{"a -> b"});
  ASSERT_EQ(window.error_lines.size(), 1u);
  EXPECT_TRUE(window.error_lines[0].starts_with("导入规则失败: 无法打开 "))
      << window.error_lines[0];
  EXPECT_TRUE(window.error_boxes.empty());
  EXPECT_EQ(store.active_rule_file(), "txtmd.json");
}

TEST_F(RuleStoreTest, ImportWhoseRecordCannotBeWrittenStillChangedTheRows) {
  // A directory named last_config.json makes writing the import record fail.
  std::filesystem::create_directory("last_config.json");
  put_file("mine.json", full_form({{"a", "b"}}));
  // The import itself still goes through: rows and active file change, and the failed record is
  // reported both as an error line and in a box warning that the file will not be loaded
  // automatically at the next start.
  store.load_rules("mine.json");
  EXPECT_EQ(window.rows, std::vector<std::string>{"a -> b"});
  EXPECT_EQ(store.active_rule_file(), "mine.json");
  ASSERT_EQ(window.error_lines.size(), 1u);
  EXPECT_TRUE(window.error_lines[0].starts_with("无法写入导入记录: ")) << window.error_lines[0];
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_TRUE(window.error_boxes[0].text.starts_with(
      "规则已导入，但无法记下导入的规则文件，下次启动时不会自动载入它:\n无法"))
      << window.error_boxes[0].text;
}

}  // namespace
}  // namespace quillmere::testing
