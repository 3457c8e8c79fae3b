// Start-up loading: the default rule file, the last-import record and every broken case.
#include <gtest/gtest.h>

#include "fs/file_io.h"
#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

// The default rules keep spaces at both ends and a newline inside a replace text, so the checks
// below show that loading keeps texts as written.
const RuleSet kDefaultRules = {{"甲", "乙"}, {" a ", "b\nc"}};
const RuleSet kImportedRules = {{"导入", "规则"}};

TEST_F(RuleStoreTest, FirstStartInAnEmptyFolderCreatesTheDefaultRuleFile) {
  // In an empty folder the start creates txtmd.json in the compact form, 13 bytes with no line
  // breaks, unlike the CRLF full form a save writes; no record is made and nothing is shown.
  start_up();
  EXPECT_EQ(file_bytes("txtmd.json"), "{\"rules\": []}");
  EXPECT_EQ(file_bytes("txtmd.json").size(), 13u);
  EXPECT_TRUE(window.rows.empty());
  EXPECT_FALSE(path_exists("last_config.json"));
  EXPECT_EQ(store.last_imported_rule_file(), std::nullopt);
  EXPECT_EQ(store.active_rule_file(), "txtmd.json");
  EXPECT_TRUE(window.showed_nothing());
}

TEST_F(RuleStoreTest, AnExistingDefaultRuleFileIsLoadedAndLeftAlone) {
  const std::string bytes = "\xEF\xBB\xBF" + full_form(kDefaultRules);  // Notepad's mark
  put_file("txtmd.json", bytes);
  start_up();
  EXPECT_EQ(window.rows, rule_rows(kDefaultRules));
  // The start reads the file without rewriting it, so the mark stays.
  EXPECT_EQ(file_bytes("txtmd.json"), bytes);
  EXPECT_TRUE(window.showed_nothing());
}

TEST_F(RuleStoreTest, ValuesThatAreNotTextsLoadAsTheirJsonText) {
  // A number and null are taken as rule texts in their JSON spelling, so the row reads "12 ->
  // null".
  put_file("txtmd.json", R"({"rules": [{"find": 12, "replace": null}]})");
  start_up();
  EXPECT_EQ(window.rows, std::vector<std::string>{"12 -> null"});
}

TEST_F(RuleStoreTest, ARecordNamingAValidRuleFileMakesItActive) {
  put_file("txtmd.json", full_form(kDefaultRules));
  make_folder(absolute("我的 规则"));
  const std::string imported = absolute("我的 规则/导入.json");
  put_file(imported, full_form(kImportedRules));
  // The record names the imported file, whose rules replace the default ones at start.
  write_record(imported);
  start_up();
  EXPECT_EQ(window.rows, rule_rows(kImportedRules));
  EXPECT_EQ(store.last_imported_rule_file(), imported);
  EXPECT_TRUE(window.showed_nothing());

  // Saves go to the active file, here the imported one, and leave txtmd.json as it was.
  window.model.append(rules_of_rows({"新 -> 行"}).at(0));
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes(imported), full_form({{"导入", "规则"}, {"新", "行"}}));
  EXPECT_EQ(file_bytes("txtmd.json"), full_form(kDefaultRules));
}

TEST_F(RuleStoreTest, ARecordNamingADeletedFileLeavesTheDefaultActive) {
  put_file("txtmd.json", full_form(kDefaultRules));
  // A record naming a file that no longer exists is passed over without a message.
  write_record(absolute("gone.json"));
  start_up();
  EXPECT_EQ(window.rows, rule_rows(kDefaultRules));
  EXPECT_EQ(store.active_rule_file(), "txtmd.json");
  EXPECT_TRUE(window.showed_nothing());

  window.model.remove(window.model.size() - 1);
  // The save writes the default file; the file named by the record is not created again.
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({kDefaultRules[0]}));
  EXPECT_FALSE(path_exists("gone.json"));
}

TEST_F(RuleStoreTest, ARecordNamingAMalformedFileReportsItAndNeverWritesIt) {
  put_file("txtmd.json", full_form(kDefaultRules));
  const std::string malformed = "{\"rules\": [{\"find\": \"a\",";
  put_file("broken.json", malformed);
  write_record("broken.json");
  start_up();
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_EQ(window.error_boxes[0].title, "错误");
  EXPECT_EQ(window.error_boxes[0].text,
            "加载规则文件失败: 第 1 行第 25 列：文本意外结束，应为用双引号括起的成员名");
  EXPECT_EQ(window.rows, rule_rows(kDefaultRules));
  // A record whose file cannot be loaded does not count as the last import.
  EXPECT_EQ(store.last_imported_rule_file(), std::nullopt);

  // Saving goes to txtmd.json and the malformed file stays byte for byte.
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("broken.json"), malformed);
}

TEST_F(RuleStoreTest, ARecordNamingAFileThatFailsValidationOrUtf8IsReported) {
  // "rules" as an object fails validation; in the second case the find text's bytes are not UTF-8,
  // and the first of them is byte 22, after the 21 bytes of {"rules": [{"find": ".
  const std::pair<std::string, std::string> cases[] = {
      {R"({"rules": {}})", "加载规则文件失败: JSON 文件格式不正确"},
      {"{\"rules\": [{\"find\": \"\xD6\xD0\", \"replace\": \"x\"}]}",
       "加载规则文件失败: 不是有效的 UTF-8 文本（第 22 字节）"},
  };
  for (const auto& [bytes, text] : cases) {
    window.reset();
    // A fresh store for each case, sharing the window's model, so nothing the store learned in the
    // case before carries over.
    RuleStore fresh(window.model, window.shell());
    put_file("txtmd.json", full_form(kDefaultRules));
    put_file("bad.json", bytes);
    write_record("bad.json");
    // The same three calls in the same order as a start.
    fresh.initialize_config();
    fresh.load_initial_rules();
    fresh.load_last_imported_rules();
    EXPECT_EQ(window.error_boxes, one_box("错误", text));
    EXPECT_EQ(window.rows, rule_rows(kDefaultRules));
    EXPECT_EQ(fresh.active_rule_file(), "txtmd.json");
  }
}

TEST_F(RuleStoreTest, BrokenRecordsArePassedOverQuietly) {
  // Each record is unusable: empty, not JSON, not an object, without the member, with a member
  // that is not a string, an empty path, or a path holding byte FF, which never occurs in UTF-8;
  // each must be passed over with no message.
  const std::string records[] = {
      "",
      "not json",
      "[\"txtmd2.json\"]",
      "\"imported.json\"",
      "{}",
      "{\"last_imported_rule_file\": 7}",
      "{\"last_imported_rule_file\": null}",
      "{\"last_imported_rule_file\": [\"imported.json\"]}",
      "{\"last_imported_rule_file\": \"\"}",
      "{\"last_imported_rule_file\": \"imported\xFF.json\"}",
  };
  // imported.json exists and is valid, so a record that reached it would change the rows;
  // unchanged rows show each record was ignored.
  put_file("imported.json", full_form(kImportedRules));
  for (const std::string& record : records) {
    window.reset();
    RuleStore fresh(window.model, window.shell());
    put_file("txtmd.json", full_form(kDefaultRules));
    put_file("last_config.json", record);
    fresh.initialize_config();
    fresh.load_initial_rules();
    fresh.load_last_imported_rules();
    EXPECT_EQ(window.rows, rule_rows(kDefaultRules)) << record;
    EXPECT_TRUE(window.showed_nothing()) << record;
    EXPECT_EQ(fresh.active_rule_file(), "txtmd.json") << record;
  }
  // A folder in place of the record.
  std::filesystem::remove("last_config.json");
  std::filesystem::create_directory("last_config.json");
  window.reset();
  RuleStore fresh(window.model, window.shell());
  fresh.load_last_imported_rules();
  EXPECT_TRUE(window.showed_nothing());
}

TEST_F(RuleStoreTest, ARecordWithAByteOrderMarkIsRead) {
  put_file("imported.json", full_form(kImportedRules));
  // A byte order mark before the record is skipped, and the record's file becomes active.
  put_file("last_config.json", "\xEF\xBB\xBF" + last_import_record_form("imported.json"));
  start_up();
  EXPECT_EQ(window.rows, rule_rows(kImportedRules));
  EXPECT_EQ(store.active_rule_file(), "imported.json");
}

TEST_F(RuleStoreTest, ABrokenDefaultRuleFileIsBackedUpBeforeAnySave) {
  // Four broken defaults: not JSON, a top-level array, a rule without "replace", and a find text
  // in bytes that are not UTF-8.
  const std::string cases[] = {
      "not json at all", "[]", R"({"rules": [{"find": "a"}]})",
      "{\"rules\": [{\"find\": \"\xD6\xD0\xCE\xC4\", \"replace\": \"x\"}]}",  // GBK bytes
  };
  for (const std::string& bytes : cases) {
    // The backup from the case before is removed first; left in place, with other bytes, it would
    // push this case's backup to txtmd.json.bak.1, as the test below shows.
    std::filesystem::remove("txtmd.json.bak");
    window.reset();
    RuleStore fresh(window.model, window.shell());
    put_file("txtmd.json", bytes);
    fresh.initialize_config();
    fresh.load_initial_rules();
    fresh.load_last_imported_rules();
    // The start copies the broken file to txtmd.json.bak, leaves the file itself unchanged, loads
    // no rules and names the backup in a single error box.
    ASSERT_EQ(window.error_boxes.size(), 1u) << bytes;
    EXPECT_EQ(window.error_boxes[0].title, "错误");
    const std::string expected_start =
        "配置文件格式错误，原文件已备份到 " + in_working_folder("txtmd.json.bak") + "\n";
    EXPECT_TRUE(window.error_boxes[0].text.starts_with(expected_start))
        << window.error_boxes[0].text;
    EXPECT_TRUE(window.rows.empty());
    EXPECT_EQ(file_bytes("txtmd.json.bak"), bytes);
    EXPECT_EQ(file_bytes("txtmd.json"), bytes);

    window.set_rows({"新 -> 规则"});
    // The first save replaces the broken file with the full form and leaves the backup alone.
    ASSERT_TRUE(fresh.save_current_rules());
    EXPECT_EQ(file_bytes("txtmd.json"), full_form({{"新", "规则"}}));
    EXPECT_EQ(file_bytes("txtmd.json.bak"), bytes);
  }
}

TEST_F(RuleStoreTest, AnOlderBackupIsNeverOverwritten) {
  put_file("txtmd.json.bak", "older backup");
  put_file("txtmd.json", "broken once");
  start_up();
  EXPECT_EQ(file_bytes("txtmd.json.bak"), "older backup");
  // The older backup holds other bytes, so it is kept and the new copy goes to txtmd.json.bak.1.
  EXPECT_EQ(file_bytes("txtmd.json.bak.1"), "broken once");
  EXPECT_TRUE(window.error_boxes.at(0).text.starts_with("配置文件格式错误，原文件已备份到 " +
                                                        in_working_folder("txtmd.json.bak.1")));

  // The same broken bytes at the next start reuse their backup instead of piling up copies.
  window.reset();
  RuleStore again(window.model, window.shell());
  // Only the default file is loaded again, and its message names the same backup.
  again.load_initial_rules();
  EXPECT_TRUE(window.error_boxes.at(0).text.find(in_working_folder("txtmd.json.bak.1")) !=
              std::string::npos);
  EXPECT_FALSE(path_exists("txtmd.json.bak.2"));
}

TEST_F(RuleStoreTest, ABackupThatCannotBeMadeAtStartIsMadeBeforeTheFirstWrite) {
  // The broken file is 300 bytes, so under a limit of 100 its backup cannot be written; the start
  // says the backup could not yet be made.
  const std::string broken(300, 'x');
  put_file("txtmd.json", broken);
  {
    FileSizeLimit limit(100);
    SKIP_UNLESS_ACTIVE(limit);
    store.load_initial_rules();
  }
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_TRUE(window.error_boxes[0].text.starts_with("配置文件格式错误，原文件暂未能备份"))
      << window.error_boxes[0].text;
  EXPECT_FALSE(path_exists("txtmd.json.bak"));  // no cut-off copy left behind

  window.set_rows({"a -> b"});
  {
    FileSizeLimit limit(100);
    EXPECT_FALSE(store.save_current_rules());  // the backup fails again: nothing written
  }
  // With no backup the save writes nothing, and a second box gives the reason.
  EXPECT_EQ(file_bytes("txtmd.json"), broken);
  ASSERT_EQ(window.error_boxes.size(), 2u);
  EXPECT_TRUE(window.error_boxes[1].text.starts_with("无法保存规则: 无法先备份格式错误的原文件: "))
      << window.error_boxes[1].text;

  // With the limit gone the save first makes the backup and then writes the rows.
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("txtmd.json.bak"), broken);
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({{"a", "b"}}));
}

TEST_F(RuleStoreTest, StartUpCompletesWhenTheDefaultRuleFileCannotBeCreated) {
#ifdef _WIN32
  GTEST_SKIP() << "the working folder cannot be removed while in use on Windows";
#else
  // A folder made inside the test folder becomes the working folder and is then removed, so no
  // file can be created in it.
  const std::filesystem::path gone = dir.path() / "removed";
  std::filesystem::create_directory(gone);
  ScopedWorkingDir inside(gone);
  std::filesystem::remove(gone);  // creating files in the working folder now fails
  // Start-up still finishes: no rows, one error line, no box.
  start_up();
  EXPECT_TRUE(window.rows.empty());
  ASSERT_EQ(window.error_lines.size(), 1u);
  EXPECT_TRUE(window.error_lines[0].starts_with("无法创建默认规则文件: ")) << window.error_lines[0];
  EXPECT_TRUE(window.error_boxes.empty());

  window.set_rows({"a -> b"});
  // Later saves fail too and report it in the status line.
  EXPECT_FALSE(store.save_current_rules());
  EXPECT_EQ(window.statuses.back(), "规则保存失败");
#endif
}

TEST_F(RuleStoreTest, ADefaultRuleFileThatIsAFolderDoesNotStopStartUp) {
  // A directory at the default file's path cannot be read: start-up ends with no rows and reports
  // it as one error line, not a box.
  std::filesystem::create_directory("txtmd.json");
  start_up();
  EXPECT_TRUE(window.rows.empty());
  EXPECT_TRUE(window.error_boxes.empty());
  ASSERT_EQ(window.error_lines.size(), 1u);
  EXPECT_TRUE(window.error_lines[0].starts_with("无法读取默认规则文件: ")) << window.error_lines[0];
}

}  // namespace
}  // namespace quillmere::testing
