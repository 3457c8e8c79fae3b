// A rule taken out for editing goes back to its place in the list and in the file.
#include <gtest/gtest.h>

#include <functional>

#include "rule_sets/rule_document.h"
#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

// Parses raw bytes with rule_objects strictness and keeps only the rules, so the file's contents
// are compared as a rule list.
RuleSet rules_in(std::string_view bytes) {
  return parse_rule_file(bytes, RuleFileStrictness::rule_objects).rules();
}

// The window's commands "修改本条规则" and "删除规则" on row `row`.
void take_out(RuleStore& store, FakeRuleWindow&, std::size_t row) {
  store.take_out_rule_at(row);
}

void delete_row(RuleStore& store, FakeRuleWindow&, std::size_t row) {
  store.delete_rule_at(row);
}

TEST_F(RuleStoreTest, AnEditedRuleGoesBackToWhereItWasTakenFrom) {
  using Steps = std::function<void(RuleStore&, FakeRuleWindow&)>;
  // Each case puts these four rows in the list. Only the file's starting rules vary.
  const RuleSet four = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
  const struct {
    const char* what;
    RuleSet file;  // the rows are those of `four`
    Steps steps;   // then "x -> 9" is added
    Rows rows;
    // The rules the file holds once "x -> 9" has been added.
    RuleSet left;
  } cases[] = {
      {"in place",
       four,
       [](RuleStore& s, FakeRuleWindow& w) { take_out(s, w, 1); },
       {"a -> 1", "x -> 9", "c -> 3", "d -> 4"},
       {{"a", "1"}, {"x", "9"}, {"c", "3"}, {"d", "4"}}},
      {"the last row",
       four,
       [](RuleStore& s, FakeRuleWindow& w) { take_out(s, w, 3); },
       {"a -> 1", "b -> 2", "c -> 3", "x -> 9"},
       {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"x", "9"}}},
      {"a row above deleted",
       four,
       [](RuleStore& s, FakeRuleWindow& w) {
         // Taking out c leaves a, b, d with the place at 1. Deleting a shifts that place up to 0…
         // actually to 1 minus one row above, so x lands between b and d.
         take_out(s, w, 2);
         delete_row(s, w, 0);
       },
       {"b -> 2", "x -> 9", "d -> 4"},
       {{"b", "2"}, {"x", "9"}, {"d", "4"}}},
      {"the row below deleted",
       four,
       [](RuleStore& s, FakeRuleWindow& w) {
         // Taking out b leaves a, c, d with the place at 1. Deleting the row at the place itself
         // keeps it at 1, giving a, x, d.
         take_out(s, w, 1);
         delete_row(s, w, 1);
       },
       {"a -> 1", "x -> 9", "d -> 4"},
       {{"a", "1"}, {"x", "9"}, {"d", "4"}}},
      {"every row below deleted",
       four,
       [](RuleStore& s, FakeRuleWindow& w) {
         // After both deletes only a is left, and the place 1 equals the list's size, so x goes at
         // the end.
         take_out(s, w, 1);
         delete_row(s, w, 2);
         delete_row(s, w, 1);
       },
       {"a -> 1", "x -> 9"},
       {{"a", "1"}, {"x", "9"}}},
      {"the list cleared: to the end",
       four,
       [](RuleStore& s, FakeRuleWindow& w) {
         // Clearing touches only the model. The file still holds b, c, d, so x goes to the end of
         // both the list and the file.
         take_out(s, w, 0);
         w.model.clear();  // "清空规则列表"
       },
       {"x -> 9"},
       {{"b", "2"}, {"c", "3"}, {"d", "4"}, {"x", "9"}}},
      {"the list saved while the rule is out",
       {{"old", "0"}},
       [](RuleStore& s, FakeRuleWindow& w) {
         // Saving writes the list a, b, d over the file's "old -> 0", yet the place 2 is kept, so
         // x lands before d.
         take_out(s, w, 2);
         s.save_current_rules();
       },
       {"a -> 1", "b -> 2", "x -> 9", "d -> 4"},
       {{"a", "1"}, {"b", "2"}, {"x", "9"}, {"d", "4"}}},
      // The list and the file drifted apart: the rule goes back where the file had it.
      {"the file's own place",
       {{"a", "1"}, {"extra", "0"}, {"b", "2"}, {"c", "3"}},
       [](RuleStore& s, FakeRuleWindow& w) { take_out(s, w, 1); },
       {"a -> 1", "x -> 9", "c -> 3", "d -> 4"},
       {{"a", "1"}, {"extra", "0"}, {"x", "9"}, {"c", "3"}}},
      {"a blank add keeps the place",
       four,
       [](RuleStore& s, FakeRuleWindow& w) {
         // A blank find is refused and does not use up the place, so the later add still goes to
         // row 1.
         take_out(s, w, 1);
         EXPECT_FALSE(s.add_rule_to_config(" ", "y"));
       },
       {"a -> 1", "x -> 9", "c -> 3", "d -> 4"},
       {{"a", "1"}, {"x", "9"}, {"c", "3"}, {"d", "4"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a reset window and a new store, so no place carries over between cases.
    window.reset();
    window.set_rows(rule_rows(four));
    put_file("txtmd.json", full_form(c.file));
    RuleStore edited{window.model, window.shell()};
    c.steps(edited, window);
    // Every case ends with this add, which should land at the remembered place.
    EXPECT_TRUE(edited.add_rule_to_config("x", "9"));
    EXPECT_EQ(window.rows, c.rows);
    EXPECT_EQ(rules_in(file_bytes("txtmd.json")), c.left);
    // Once used, the place is gone, so a second add falls back to appending.
    EXPECT_FALSE(edited.place_of_rule_out_for_editing()) << "the place is used once";
  }
}

TEST_F(RuleStoreTest, ASecondAddAfterAnEditGoesToTheEnd) {
  put_file("txtmd.json", full_form({{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  window.set_rows({"a -> 1", "b -> 2", "c -> 3"});
  take_out(store, window, 0);
  EXPECT_EQ(store.place_of_rule_out_for_editing(), 0u);
  EXPECT_TRUE(store.add_rule_to_config("x", "9"));
  // The first add used the place, so y goes to the end of both list and file.
  EXPECT_TRUE(store.add_rule_to_config("y", "8"));
  EXPECT_EQ(window.rows, (Rows{"x -> 9", "b -> 2", "c -> 3", "y -> 8"}));
  EXPECT_EQ(rules_in(file_bytes("txtmd.json")),
            (RuleSet{{"x", "9"}, {"b", "2"}, {"c", "3"}, {"y", "8"}}));
}

TEST_F(RuleStoreTest, AnEditedRuleTheFileHoldsGoesBackToTheListOnly) {
  const std::string before = R"({"rules": [{"find": "a", "replace": "1"},)"
                             R"( {"find": "b", "replace": "2", "note": "kept"}]})";
  put_file("txtmd.json", before);
  window.set_rows({"a -> 1", "b -> 2"});
  // Taking out row 0 removes a from the file at once, in the delete form, which keeps b's extra
  // "note" member.
  take_out(store, window, 0);
  // The file's form is that of the add: the other element keeps its extra member.
  RuleDocument without_a = parse_rule_file(before, RuleFileStrictness::rules_array);
  without_a.erase_rule(0);
  EXPECT_EQ(file_bytes("txtmd.json"), delete_form(without_a));
  // The file now also holds z, while the list still shows only b, in step with the file as it was.
  put_file("txtmd.json", full_form({{"b", "2"}, {"z", "0"}}));  // another window added z
  window.reset();
  window.set_rows({"b -> 2"});
  // Adding a rule the file already holds fails. The list reloads from the file, an info box and a
  // status report the outside change, and the file is left as it was.
  EXPECT_FALSE(store.add_rule_to_config("z", "0"));
  // The list was in step with the file before the other window's add: it shows the file.
  EXPECT_EQ(window.rows, (Rows{"b -> 2", "z -> 0"}));
  EXPECT_EQ(window.info_boxes, one_box("提示", "该规则已存在，无需重复添加"));
  EXPECT_EQ(window.statuses,
            std::vector<std::string>{"txtmd.json 已被其他窗口或编辑器改动，规则列表已载入其中的规则"});
  EXPECT_EQ(rules_in(file_bytes("txtmd.json")), (RuleSet{{"b", "2"}, {"z", "0"}}));

  // With the element of the file a window starts with: its own form, the new rule at
  // the place.
  put_file("txtmd.json", before);
  window.set_rows({"a -> 1", "b -> 2"});
  // A new store over the original file takes out row 1. The add then writes the add-merge form
  // with the new rule at index 1.
  RuleStore fresh(window.model, window.shell());
  take_out(fresh, window, 1);
  EXPECT_TRUE(fresh.add_rule_to_config("新", "规"));
  RuleDocument expected = parse_rule_file(before, RuleFileStrictness::rules_array);
  expected.erase_rule(1);
  expected.insert_rule(1, {"新", "规"});
  EXPECT_EQ(file_bytes("txtmd.json"), add_merge_form(expected));
}

TEST_F(RuleStoreTest, AnImportForgetsTheRuleOutForEditing) {
  put_file("txtmd.json", full_form({{"a", "1"}, {"b", "2"}}));
  put_file("set.json", full_form({{"p", "1"}, {"q", "2"}, {"r", "3"}}));
  window.set_rows({"a -> 1", "b -> 2"});
  take_out(store, window, 0);
  // Loading another rule file forgets the place, so x is appended after set.json's three rules.
  store.load_rules("set.json");
  EXPECT_FALSE(store.place_of_rule_out_for_editing());
  EXPECT_TRUE(store.add_rule_to_config("x", "9"));
  EXPECT_EQ(window.rows, (Rows{"p -> 1", "q -> 2", "r -> 3", "x -> 9"}));
}

}  // namespace
}  // namespace quillmere::testing
