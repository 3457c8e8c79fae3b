// Saving an empty rule list over a rule file that holds rules: a backup first, and a word.
#include <gtest/gtest.h>

#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

const RuleSet kFiveRules = {{"一", "1"}, {"二", "2"}, {"三", "3"}, {"四", "4"}, {"五", "5"}};

TEST_F(RuleStoreTest, AnEmptySaveOverRulesKeepsThemInABackupAndSaysWhere) {
  const std::string before = full_form(kFiveRules);
  put_file("txtmd.json", before);
  start_up();
  window.model.clear();  // "清空规则列表"
  ASSERT_TRUE(store.save_current_rules());
  const std::string backup = in_working_folder("txtmd.json.bak");
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({}));
  EXPECT_EQ(file_bytes("txtmd.json.bak"), before);
  EXPECT_EQ(window.statuses,
            std::vector<std::string>{"规则保存成功（原有 5 条规则已备份到 " + backup + "）"});
  EXPECT_EQ(window.error_lines,
            std::vector<std::string>{"保存的规则列表为空，txtmd.json 中原有的 5 条规则已备份到 " +
                                     backup});
  EXPECT_TRUE(window.error_boxes.empty());

  // The file now holds no rules: the next empty save keeps nothing and says nothing more.
  window.reset();
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(window.statuses, std::vector<std::string>{"规则保存成功"});
  EXPECT_TRUE(window.error_lines.empty());
  EXPECT_FALSE(path_exists("txtmd.json.bak.1"));
}

TEST_F(RuleStoreTest, AnEmptySaveOverAnImportedFileKeepsItsBackupBesideIt) {
  put_file("txtmd.json", full_form({}));
  make_folder(absolute("导入"));
  const std::string imported = absolute("导入/规则.json");
  const std::string before = "\xEF\xBB\xBF" + full_form(kFiveRules);
  put_file(imported, before);
  store.load_rules(imported);
  // The import's own save keeps the file as it was before rewriting it.
  EXPECT_EQ(file_bytes(imported + ".bak"), before);
  const std::string rewritten = file_bytes(imported);

  window.model.clear();
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes(imported + ".bak.1"), rewritten);
  EXPECT_EQ(window.statuses.back(),
            "规则保存成功（原有 5 条规则已备份到 " + in_working_folder(imported + ".bak.1") + "）");
  EXPECT_EQ(file_bytes(imported), full_form({}));
  EXPECT_FALSE(path_exists("txtmd.json.bak"));
}

// Before a run the run's own statuses replace the save's at once ("没有选择任何文件",
// "转换中..."): the backup is said in a box too.
TEST_F(RuleStoreTest, AnEmptySaveBeforeARunSaysInABoxWhereTheRulesWent) {
  put_file("txtmd.json", full_form(kFiveRules));
  start_up();
  window.model.clear();
  ASSERT_TRUE(store.save_current_rules_before_run());
  const std::string backup = in_working_folder("txtmd.json.bak");
  EXPECT_EQ(window.info_boxes,
            one_box("提示", "规则列表为空，txtmd.json 中原有的 5 条规则已备份到 " + backup));
  EXPECT_EQ(window.statuses,
            std::vector<std::string>{"规则保存成功（原有 5 条规则已备份到 " + backup + "）"});

  // Nothing kept, nothing to say in a box.
  window.reset();
  ASSERT_TRUE(store.save_current_rules_before_run());
  EXPECT_TRUE(window.info_boxes.empty());
}

// Only a file that holds at least one element in its "rules" array is kept; rows that
// are not empty are never a reason for a backup.
TEST_F(RuleStoreTest, NoBackupWhenTheFileHoldsNoRulesOrTheListIsNotEmpty) {
  const struct {
    std::string bytes;  // empty: no file
    std::vector<std::string> rows;
  } cases[] = {
      {"", {}},
      {full_form({}), {}},
      {R"({"rules": [], "other": [1, 2]})", {}},
      {"not json at all", {}},
      {full_form(kFiveRules), {"a -> b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    window.reset();
    std::filesystem::remove("txtmd.json");
    if (!c.bytes.empty()) put_file("txtmd.json", c.bytes);
    window.set_rows(c.rows);
    RuleStore fresh(window.model, window.shell());  // one that has not seen the file before
    ASSERT_TRUE(fresh.save_current_rules());
    EXPECT_EQ(window.statuses, std::vector<std::string>{"规则保存成功"});
    EXPECT_TRUE(window.error_lines.empty());
    EXPECT_FALSE(path_exists("txtmd.json.bak"));
  }
}

TEST_F(RuleStoreTest, AnEmptySaveWhoseBackupCannotBeMadeWritesNothing) {
  const std::string before = full_form(kFiveRules);
  put_file("txtmd.json", before);
  {
    FileSizeLimit limit(50);
    SKIP_UNLESS_ACTIVE(limit);
    EXPECT_FALSE(store.save_current_rules());
  }
  EXPECT_EQ(file_bytes("txtmd.json"), before);
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_EQ(window.error_boxes[0].title, "保存错误");
  EXPECT_TRUE(window.error_boxes[0].text.starts_with("无法保存规则: 无法先备份原有的 5 条规则: "))
      << window.error_boxes[0].text;
  EXPECT_EQ(window.statuses, std::vector<std::string>{"规则保存失败"});
  EXPECT_FALSE(path_exists("txtmd.json.bak"));  // no cut-off copy left behind
}

}  // namespace
}  // namespace quillmere::testing
