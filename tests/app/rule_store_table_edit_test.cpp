// The rule table's edits through the store: a switch, a move or an edit in one write of the
// active rule file, several rules deleted as one step, and undo back through every kind of
// change, in the list and in the file.
#include <gtest/gtest.h>

#include "rule_sets/rule_document.h"
#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

RuleSet rules_in(std::string_view bytes) {
  return parse_rule_file(bytes, RuleFileStrictness::rule_objects).rules();
}

Rule switched_off(Rule rule) {
  rule.enabled = false;
  return rule;
}

TEST_F(RuleStoreTest, AChangeOfTheTableIsOneWriteThatKeepsTheFilesOtherMembers) {
  const std::string before =
      R"({"name": "我的", "rules": [{"find": "a", "replace": "1", "n": 1}, {"find": "b", "replace": "2"}], "z": []})";
  put_file("txtmd.json", before);
  store.load_initial_rules();
  EXPECT_TRUE(store.change_rules([&] { window.model.move({1}, true); }, "已上移 1 条规则"));
  RuleDocument expected = parse_rule_file(before, RuleFileStrictness::rules_array);
  expected.erase_rule(1);
  expected.erase_rule(0);
  expected.append_rule({"b", "2"});
  expected.append_rule(window.model.at(1));  // "a" with its member "n"
  EXPECT_EQ(file_bytes("txtmd.json"), add_merge_form(expected));
  EXPECT_EQ(window.statuses, Rows{"已上移 1 条规则"});

  window.statuses.clear();
  EXPECT_TRUE(store.change_rules([&] { window.model.replace(0, switched_off(window.model.at(0))); },
                                 "已停用 1 条规则"));
  EXPECT_EQ(rules_in(file_bytes("txtmd.json")), window.model.rules());
  EXPECT_FALSE(rules_in(file_bytes("txtmd.json")).at(0).enabled);
  EXPECT_TRUE(window.error_boxes.empty());
}

TEST_F(RuleStoreTest, UndoGoesBackThroughEveryKindOfChangeInTheListAndTheFile) {
  put_file("txtmd.json", full_form({{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  store.load_initial_rules();
  std::vector<RuleSet> lists = {window.model.rules()};
  const auto step = [&](const std::function<void()>& change) {
    change();
    lists.push_back(window.model.rules());
  };
  step([&] { EXPECT_TRUE(store.add_rule_to_config("d", "4")); });
  step([&] { store.delete_rule_at(0); });
  step([&] {
    store.change_rules([&] { window.model.replace(0, switched_off(window.model.at(0))); }, "s");
  });
  step([&] { store.change_rules([&] { window.model.move({2}, true); }, "m"); });
  step([&] { store.change_rules([&] { window.model.replace(1, {"甲", "乙"}); }, "e"); });
  step([&] { store.delete_rules({0, 2}); });
  step([&] { store.clear_list(); });
  ASSERT_TRUE(window.model.empty());
  for (std::size_t i = lists.size() - 1; i > 0; --i) {
    SCOPED_TRACE(i);
    store.undo();
    EXPECT_EQ(window.model.rules(), lists[i - 1]);
    EXPECT_EQ(rules_in(file_bytes("txtmd.json")), lists[i - 1]);
    EXPECT_EQ(window.statuses.back(), "已撤销上一步对规则列表的修改");
  }
  EXPECT_FALSE(store.can_undo());
  store.undo();
  EXPECT_EQ(window.statuses.back(), "没有可以撤销的修改");
  EXPECT_EQ(window.model.rules(), lists.front());
  EXPECT_TRUE(window.error_boxes.empty());
}

TEST_F(RuleStoreTest, SeveralRulesDeletedLeaveTheFileInOneStep) {
  put_file("txtmd.json", full_form({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}));
  store.load_initial_rules();
  store.delete_rules({0, 2});
  EXPECT_EQ(window.model.rules(), (RuleSet{{"b", "2"}, {"d", "4"}}));
  EXPECT_EQ(rules_in(file_bytes("txtmd.json")), window.model.rules());
  EXPECT_EQ(window.statuses, Rows{"已删除 2 条规则"});
  store.undo();
  EXPECT_EQ(window.model.rules(), (RuleSet{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}));
  EXPECT_FALSE(store.can_undo());
}

TEST_F(RuleStoreTest, AChangeAfterAnotherWriterTakesTheFileInOrKeepsTheListsOwnChanges) {
  put_file("txtmd.json", full_form({{"a", "1"}, {"b", "2"}}));
  store.load_initial_rules();
  // The list is in step with the file as this window knew it: the changed file's rules
  // come in, and the move is not made on them.
  put_file("txtmd.json", full_form({{"x", "9"}, {"a", "1"}, {"b", "2"}}));
  EXPECT_FALSE(store.change_rules([&] { window.model.move({1}, true); }, "moved"));
  EXPECT_EQ(window.model.rules(), (RuleSet{{"x", "9"}, {"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({{"x", "9"}, {"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(window.statuses, Rows{"txtmd.json 已被其他窗口或编辑器改动，已将其中的 3 "
                                  "条规则载入规则列表，这次修改没有执行"});
  EXPECT_FALSE(store.can_undo());  // nothing before the file's rules

  // The list has a change of its own the file did not take (a failed write), and then
  // another writer changes the file: the next change stays in the list only, and says so.
  window.model.append({"own", "change"});
  put_file("txtmd.json", full_form({{"y", "8"}}));
  window.statuses.clear();
  EXPECT_TRUE(store.change_rules([&] { window.model.move({1}, true); }, "moved"));
  EXPECT_EQ(window.model.at(0), (Rule{"a", "1"}));
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({{"y", "8"}}));
  EXPECT_EQ(window.statuses, Rows{"修改未保存：无法写入规则文件"});
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_EQ(window.error_boxes[0].title, "错误");
}

}  // namespace
}  // namespace quillmere::testing
