// Adding and deleting rules: the rows, the active rule file and what is reported.
#include <gtest/gtest.h>

#include "rule_sets/rule_document.h"
#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

// Parses with the rules_array strictness and keeps the whole document, so a test can edit it the
// way the store should and then format the result with add_merge_form or delete_form, instead of
// spelling out the expected bytes.
RuleDocument document_of(std::string_view bytes) {
  return parse_rule_file(bytes, RuleFileStrictness::rules_array);
}

// Parses with the rule_objects strictness and keeps only the rules, so comparisons ignore layout,
// escaping and members outside "rules".
RuleSet rules_in(std::string_view bytes) {
  return parse_rule_file(bytes, RuleFileStrictness::rule_objects).rules();
}

TEST_F(RuleStoreTest, AddTrimsUnicodeWhiteSpaceAndMergesIntoTheFileAsRead) {
  const std::string before =
      R"({"name": "我的", "rules": [{"find": "a", "replace": "b", "n": 1}], "z": []})";
  put_file("txtmd.json", before);
  // Both ends are trimmed of Unicode white space, but inner characters stay. The find text loses
  // the leading ideographic space and space and the trailing tab and newline, giving "甲\n乙". The
  // replace text loses the no-break space, space and ideographic space, giving "丙 丁".
  EXPECT_TRUE(store.add_rule_to_config("\u3000 甲\n乙\t\n", "\u00a0 丙 丁\u3000"));
  EXPECT_EQ(window.rows, std::vector<std::string>{"甲\n乙 -> 丙 丁"});
  // The expected bytes start from the file as read, so the top-level "name" and "z" members and
  // the existing rule's "n" member must all survive the add.
  RuleDocument expected = document_of(before);
  expected.append_rule({"甲\n乙", "丙 丁"});
  EXPECT_EQ(file_bytes("txtmd.json"), add_merge_form(expected));
  EXPECT_EQ(window.statuses, std::vector<std::string>{"规则已添加并保存到文件"});
  EXPECT_TRUE(window.error_boxes.empty());
  EXPECT_TRUE(window.info_boxes.empty());
}

TEST_F(RuleStoreTest, AddRefusesEmptyTexts) {
  const std::string empty = "查找和替换的文本不能为空";
  const struct {
    std::string find, replace, text;
  } cases[] = {
      {"   ", "x", empty},
      {"\u3000\u3000", "x", empty},
      {"x", "\n\t", empty},
      {"", "", empty},
  };
  // Every case trims to an empty find or replace text, so each must give the same error box and
  // leave both the rows and the file unchanged.
  put_file("txtmd.json", full_form({}));
  for (const auto& c : cases) {
    window.reset();
    EXPECT_FALSE(store.add_rule_to_config(c.find, c.replace));
    EXPECT_EQ(window.error_boxes, one_box("错误", c.text)) << c.find;
    EXPECT_TRUE(window.rows.empty());
    EXPECT_EQ(file_bytes("txtmd.json"), full_form({}));
  }
  // A deleting rule has an empty replace text.
  window.reset();
  // The empty-text check applies to add_rule_to_config; add_rule accepts a rule with deletes set
  // and an empty replace text, and it reaches both the model and the file.
  Rule deleting{"x", ""};
  deleting.deletes = true;
  EXPECT_TRUE(store.add_rule(deleting));
  EXPECT_EQ(window.model.rules(), RuleSet{deleting});
  EXPECT_EQ(rules_in(file_bytes("txtmd.json")), RuleSet{deleting});
}

TEST_F(RuleStoreTest, AddOfARuleTheFileHoldsAddsTheRowButNotTheFile) {
  const std::string before = full_form({{"甲", "乙"}});
  put_file("txtmd.json", before);
  // " 甲 " trims to "甲", so it equals the rule already in the file. The call returns false and
  // shows an info box, but the row is still added and the file bytes stay as they were.
  EXPECT_FALSE(store.add_rule_to_config(" 甲 ", "乙"));
  EXPECT_EQ(window.rows, std::vector<std::string>{"甲 -> 乙"});
  EXPECT_EQ(window.info_boxes, one_box("提示", "该规则已存在，无需重复添加"));
  EXPECT_EQ(file_bytes("txtmd.json"), before);
  EXPECT_TRUE(window.statuses.empty());
}

TEST_F(RuleStoreTest, AnElementWithMoreMembersIsNotTheSameRule) {
  put_file("txtmd.json", R"({"rules": [{"find": "甲", "replace": "乙", "note": "x"}]})");
  // The element carrying an extra "note" member does not count as a duplicate. The plain rule is
  // appended after it, and the note is kept as its raw JSON text "\"x\"".
  EXPECT_TRUE(store.add_rule_to_config("甲", "乙"));
  EXPECT_TRUE(window.info_boxes.empty());
  EXPECT_EQ(rules_in(file_bytes("txtmd.json")),
            (RuleSet{{.find = "甲", .replace = "乙", .unknown_members = {{"note", "\"x\""}}},
                     {"甲", "乙"}}));
}

TEST_F(RuleStoreTest, AddToAFileThatDoesNotParseKeepsTheRowAndTheFile) {
  // The file fails in four ways: unterminated JSON, a top-level array, "rules" as an object, and
  // an element holding the invalid UTF-8 byte 0xFF. Each one must fail the add while keeping the
  // row and leaving the file byte for byte.
  const std::string cases[] = {"{not json", "[]", R"({"rules": {}})", "{\"rules\": [\"\xFF\"]}"};
  for (const std::string& bytes : cases) {
    window.reset();
    put_file("txtmd.json", bytes);
    EXPECT_FALSE(store.add_rule_to_config("a", "b"));
    EXPECT_EQ(window.rows, std::vector<std::string>{"a -> b"});
    EXPECT_EQ(file_bytes("txtmd.json"), bytes);
    ASSERT_EQ(window.error_lines.size(), 1u);
    EXPECT_TRUE(window.error_lines[0].starts_with("添加规则未写入文件: txtmd.json: "))
        << window.error_lines[0];
    // Not only on standard error, which a window program on Windows does not have.
    EXPECT_EQ(window.statuses, std::vector<std::string>{"规则未保存：无法写入规则文件"});
    ASSERT_EQ(window.error_boxes.size(), 1u);
    EXPECT_EQ(window.error_boxes[0].title, "错误");
    EXPECT_TRUE(window.error_boxes[0].text.starts_with(
        "规则已加入列表，但没有写入规则文件，下次启动时将不在列表中:\ntxtmd.json: "))
        << window.error_boxes[0].text;
    EXPECT_TRUE(window.info_boxes.empty());
  }
  // With no rule file at all, the add fails with one error line and does not create the file.
  window.reset();
  std::filesystem::remove("txtmd.json");
  EXPECT_FALSE(store.add_rule_to_config("a", "b"));
  EXPECT_EQ(window.error_lines.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists("txtmd.json"));
}

TEST_F(RuleStoreTest, DeleteRemovesThatPositionInTheDeleteForm) {
  const char* const before = R"({"名": "表", "rules": [
      {"find": "甲", "replace": "乙"}, {"find": "😀", "replace": "\u007f", "n": 1},
      {"find": "a", "replace": "b"}]})";
  put_file("txtmd.json", before);
  // Row 1 is the emoji rule, whose extra "n" member travels with it as unknown_members.
  delete_rule_shown_as(store, window, 1,
                       {.find = "😀", .replace = "\x7f", .unknown_members = {{"n", "1"}}});
  RuleDocument expected = document_of(before);
  expected.erase_rule(1);
  EXPECT_EQ(file_bytes("txtmd.json"), delete_form(expected));
  EXPECT_NE(file_bytes("txtmd.json").find("\"\\u540d\": \"\\u8868\""), std::string::npos);
  EXPECT_TRUE(window.showed_nothing());
}

TEST_F(RuleStoreTest, DeleteNeverRemovesADifferentRule) {
  // The file holds duplicate rules, so a row is matched to the equal rule nearest its index. The
  // order is the same position first, then the nearest one after or before, and on a tie the lower
  // index. For example, with index 1 and row "a -> 1", there are copies at 0 and 2, both one step
  // away, so 0 goes.
  const RuleSet file = {{"a", "1"}, {"b", "2"}, {"a", "1"}, {"c", "3"}, {"b", "2"}};
  const struct {
    std::size_t index;
    std::string row;
    RuleSet left;
  } cases[] = {
      {1, "b -> 2", {{"a", "1"}, {"a", "1"}, {"c", "3"}, {"b", "2"}}},  // in place
      {0, "b -> 2", {{"a", "1"}, {"a", "1"}, {"c", "3"}, {"b", "2"}}},  // nearest after
      {3, "a -> 1", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"b", "2"}}},  // nearest before
      {1, "a -> 1", {{"b", "2"}, {"a", "1"}, {"c", "3"}, {"b", "2"}}},  // a tie: the lower
      {9, "c -> 3", {{"a", "1"}, {"b", "2"}, {"a", "1"}, {"b", "2"}}},  // past the end
  };
  for (const auto& c : cases) {
    window.reset();
    put_file("txtmd.json", full_form(file));
    // A fresh store has no record of the file, so the match rests only on the row text and its
    // index.
    RuleStore fresh(window.model, window.shell());  // one that has not seen the file before
    // The list has drifted from the file: the row is at `index`, other rules before it.
    std::vector<std::string> rows(c.index + 1, "other -> 0");
    rows[c.index] = c.row;
    window.set_rows(rows);
    fresh.delete_rule_at(c.index);
    EXPECT_EQ(rules_in(file_bytes("txtmd.json")), c.left) << c.index << c.row;
    EXPECT_TRUE(window.showed_nothing());
  }
}

TEST_F(RuleStoreTest, DeleteOfARuleTheFileDoesNotHoldLeavesTheFile) {
  const std::string before = full_form({{"a", "1"}, {"b", "2"}});
  put_file("txtmd.json", before);
  // The file has no rule "x -> y", so nothing is written, and one error line names the row.
  delete_row_shown_as(store, window, 0, "x -> y");
  EXPECT_EQ(file_bytes("txtmd.json"), before);
  EXPECT_EQ(window.error_lines,
            std::vector<std::string>{"删除规则未写入文件: txtmd.json 中没有这条规则: x -> y"});
}

TEST_F(RuleStoreTest, DeleteFindsRowsOfValuesThatAreNotTexts) {
  put_file("txtmd.json", R"({"rules": [{"find": 5, "replace": null}]})");
  // Non-text values are shown as their JSON text, so the row "5 -> null" still finds its rule. The
  // rewrite uses CRLF line ends and four-space indentation.
  delete_row_shown_as(store, window, 0, "5 -> null");
  EXPECT_EQ(file_bytes("txtmd.json"), "{\r\n    \"rules\": []\r\n}");
  EXPECT_TRUE(window.showed_nothing());
}

TEST_F(RuleStoreTest, DeletingTheLastRuleLeavesAnEmptyArray) {
  put_file("txtmd.json", full_form({{"甲", "乙"}}));
  delete_row_shown_as(store, window, 0, "甲 -> 乙");
  EXPECT_EQ(file_bytes("txtmd.json"), "{\r\n    \"rules\": []\r\n}");
}

TEST_F(RuleStoreTest, DeleteFromAFileThatDoesNotParseLeavesIt) {
  const std::string before = "{\"rules\": [{\"find\": \"a\", ";
  put_file("txtmd.json", before);
  // The file is cut off in the middle of an element. The delete removes the row, but it reports
  // one error line, a status and a box, and it leaves the bytes as they were.
  delete_row_shown_as(store, window, 0, "a -> b");
  EXPECT_EQ(file_bytes("txtmd.json"), before);
  ASSERT_EQ(window.error_lines.size(), 1u);
  EXPECT_TRUE(window.error_lines[0].starts_with("删除规则未写入文件: txtmd.json: "));
  EXPECT_EQ(window.statuses, std::vector<std::string>{"删除未保存：无法写入规则文件"});
  ASSERT_EQ(window.error_boxes.size(), 1u);
  EXPECT_TRUE(window.error_boxes[0].text.starts_with(
      "规则已从列表中删除，但规则文件没有改写，下次启动时它还会出现:\ntxtmd.json: "))
      << window.error_boxes[0].text;
}

TEST_F(RuleStoreTest, EditsGoToTheImportedRuleFile) {
  put_file("txtmd.json", full_form({}));
  put_file("mine.json", full_form({{"a", "b"}}));
  // Loading mine.json makes it the active rule file. The add makes it [a->b, c->d], and deleting
  // row 0 leaves [c->d], while txtmd.json keeps its empty form.
  store.load_rules("mine.json");
  ASSERT_EQ(store.active_rule_file(), "mine.json");
  EXPECT_TRUE(store.add_rule_to_config("c", "d"));
  store.delete_rule_at(0);
  EXPECT_EQ(rules_in(file_bytes("mine.json")), (RuleSet{{"c", "d"}}));
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({}));
}

}  // namespace
}  // namespace quillmere::testing
