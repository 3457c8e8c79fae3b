// A rule file that another window or an editor changed since this window last read or
// wrote it: a save or a delete never writes over that change unseen.
#include <gtest/gtest.h>

#include <functional>

#include "rule_sets/rule_document.h"
#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

RuleSet rules_in(std::string_view bytes) {
  return parse_rule_file(bytes, RuleFileStrictness::rule_objects).rules();
}

// A second window on the same folder, started as the first one was.
struct OtherWindow {
  FakeRuleWindow window;
  RuleStore store{window.model, window.shell()};
  OtherWindow() {
    store.initialize_config();
    store.load_initial_rules();
    store.load_last_imported_rules();
  }
};

// The issue's own case: window A adds a rule, window B converts (no files needed).
TEST_F(RuleStoreTest, ConvertInOneWindowKeepsTheRuleAnotherWindowJustAdded) {
  put_file("txtmd.json", full_form({{"a", "1"}}));
  start_up();
  OtherWindow a;
  ASSERT_TRUE(a.store.add_rule_to_config("X1", "Y1"));

  ASSERT_TRUE(store.save_current_rules_before_run());
  EXPECT_EQ(rules_in(file_bytes("txtmd.json")), (RuleSet{{"a", "1"}, {"X1", "Y1"}}));
  EXPECT_EQ(window.rows, (Rows{"a -> 1", "X1 -> Y1"}));  // the run uses them too
  const std::string said = "txtmd.json 已被其他窗口或编辑器改动，已将其中的 2 条规则载入规则列表";
  EXPECT_EQ(window.statuses, Rows{said});
  EXPECT_EQ(window.info_boxes, one_box("提示", said));  // the run's statuses follow at once
  EXPECT_TRUE(window.questions.empty());
  EXPECT_FALSE(path_exists("txtmd.json.bak"));

  // Now in step: the next save writes the list and says only that.
  window.reset();
  window.set_rows({"a -> 1", "X1 -> Y1", "b -> 2"});
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(rules_in(file_bytes("txtmd.json")), (RuleSet{{"a", "1"}, {"X1", "Y1"}, {"b", "2"}}));
  EXPECT_EQ(window.statuses, Rows{"规则保存成功"});
}

// The list has changes of its own (it was cleared) and the file has another window's:
// the save asks which to keep.
TEST_F(RuleStoreTest, ASaveOverAChangedFileAsksWhenTheListHasChangesOfItsOwn) {
  const struct {
    bool take_file_rules;
    Rows rows_after;
    bool written;
  } cases[] = {
      {true, {"a -> 1", "X1 -> Y1"}, false},
      {false, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.take_file_rules);
    std::filesystem::remove("txtmd.json.bak");
    put_file("txtmd.json", full_form({{"a", "1"}}));
    FakeRuleWindow b_window;
    RuleStore b(b_window.model, b_window.shell());
    b.load_initial_rules();
    OtherWindow a;
    ASSERT_TRUE(a.store.add_rule_to_config("X1", "Y1"));
    const std::string a_wrote = file_bytes("txtmd.json");
    b_window.model.clear();  // "清空规则列表"
    b_window.answers = {c.take_file_rules};

    ASSERT_TRUE(b.save_current_rules_before_run());
    ASSERT_EQ(b_window.questions.size(), 1u);
    EXPECT_EQ(b_window.questions[0].title, "规则文件已被改动");
    EXPECT_NE(b_window.questions[0].text.find("是：载入文件中的规则"), std::string::npos);
    EXPECT_NE(b_window.questions[0].text.find("否：先把文件备份为 txtmd.json.bak"),
              std::string::npos);
    EXPECT_EQ(b_window.rows, c.rows_after);
    if (c.written) {
      const std::string backup = in_working_folder("txtmd.json.bak");
      EXPECT_EQ(file_bytes("txtmd.json"), full_form({}));
      EXPECT_EQ(file_bytes("txtmd.json.bak"), a_wrote);
      EXPECT_EQ(b_window.statuses,
                Rows{"规则保存成功（txtmd.json 已被其他窗口或编辑器改动，其内容已备份到 " +
                     backup + "）"});
      EXPECT_EQ(b_window.info_boxes,
                one_box("提示", "txtmd.json 已被其他窗口或编辑器改动，其内容已备份到 " + backup +
                                    "，然后写入了规则列表"));
    } else {
      EXPECT_EQ(file_bytes("txtmd.json"), a_wrote);
      EXPECT_FALSE(path_exists("txtmd.json.bak"));
      EXPECT_EQ(b_window.statuses,
                Rows{"txtmd.json 已被其他窗口或编辑器改动，已将其中的 2 条规则载入规则列表"});
    }
  }
}

// An editor's change with nothing to take in (not a rule file) is kept before the list is
// written; one that holds the list's rules already is left as the editor wrote it.
TEST_F(RuleStoreTest, AnEditorsChangeIsKeptOrLeftAsItIs) {
  put_file("txtmd.json", full_form({{"a", "1"}}));
  start_up();
  put_file("txtmd.json", "{\"rules\": [ 编辑到一半");
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({{"a", "1"}}));
  EXPECT_EQ(file_bytes("txtmd.json.bak"), "{\"rules\": [ 编辑到一半");
  EXPECT_TRUE(window.questions.empty());
  EXPECT_EQ(window.error_lines.size(), 1u);

  window.reset();
  window.set_rows({"a -> 1"});
  const std::string edited = "{\"rules\": [{\"find\": \"a\", \"replace\": \"1\", \"注\": \"留着\"}]}";
  put_file("txtmd.json", edited);
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("txtmd.json"), edited);
  EXPECT_EQ(window.statuses, Rows{"规则保存成功"});
  EXPECT_FALSE(path_exists("txtmd.json.bak.1"));
}

// Deleting a row after another window changed the file: the rule goes only where it can
// be told apart, and the list shows the file afterwards.
TEST_F(RuleStoreTest, ADeleteAfterAnotherWriterNeverHitsTheWrongRule) {
  const RuleSet start = {{"a", "1"}, {"x", "0"}, {"b", "2"}, {"x", "0"}};
  const struct {
    const char* what;
    std::function<void(OtherWindow&)> other_edit;
    std::size_t row;  // of this window's list, deleted here
    RuleSet left;
  } cases[] = {
      {"another window added z; the second x goes",
       [](OtherWindow& o) { o.store.add_rule_to_config("z", "9"); },
       3,
       {{"a", "1"}, {"x", "0"}, {"b", "2"}, {"z", "9"}}},
      {"another window deleted the first x; deleting it here again leaves the other one",
       [](OtherWindow& o) {
         o.store.delete_rule_at(1);
       },
       1,
       {{"a", "1"}, {"b", "2"}, {"x", "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("txtmd.json", full_form(start));
    FakeRuleWindow here;
    RuleStore store_here(here.model, here.shell());
    store_here.load_initial_rules();
    OtherWindow other;
    c.other_edit(other);
    store_here.delete_rule_at(c.row);
    EXPECT_EQ(rules_in(file_bytes("txtmd.json")), c.left);
    EXPECT_EQ(here.rows, rule_rows(c.left));
    EXPECT_EQ(here.statuses.size(), 1u);
    EXPECT_TRUE(here.error_boxes.empty());
    // In step again: a save writes what the file holds, nothing of the other window's lost.
    ASSERT_TRUE(store_here.save_current_rules_before_run());
    EXPECT_EQ(rules_in(file_bytes("txtmd.json")), c.left);
  }
}

// A list that was not in step with the file cannot say which rule a row was: the file is
// left alone and the window says why.
TEST_F(RuleStoreTest, ADeleteFromAListOutOfStepWithAChangedFileLeavesTheFile) {
  put_file("txtmd.json", full_form({{"a", "1"}, {"b", "2"}}));
  start_up();
  EXPECT_FALSE(store.add_rule_to_config("a", "1"));  // a second row a, not in the file
  OtherWindow other;
  ASSERT_TRUE(other.store.add_rule_to_config("c", "3"));
  const std::string before = file_bytes("txtmd.json");
  window.reset();
  window.set_rows({"a -> 1", "b -> 2", "a -> 1"});
  store.delete_rule_at(2);  // the last row "a -> 1"
  EXPECT_EQ(file_bytes("txtmd.json"), before);
  EXPECT_EQ(window.statuses, Rows{"删除未保存：无法写入规则文件"});
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_NE(window.error_boxes[0].text.find(
                "txtmd.json 在本窗口上次读写之后被其他窗口或编辑器改动过，为免删错规则没有改写它"),
            std::string::npos)
      << window.error_boxes[0].text;
}

}  // namespace
}  // namespace quillmere::testing
