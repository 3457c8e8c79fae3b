// Rule documents: strict UTF-8, the byte-order mark, the shape at each strictness, the
// texts of rules, and edits of the "rules" array.
#include "rule_sets/rule_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "rule_sets/rule_file_forms.h"

namespace quillmere {
namespace {

using Strictness = RuleFileStrictness;

// Which problem a refusal names, in short for the tables below; a "find" or "replace" that
// is not a string stands apart from the other wrong shapes.
enum class Kind { not_utf8, too_deeply_nested, not_json, not_rule_file, rule_not_text, other };

// Checks the problem alternatives in order; a wrong shape whose what is member_not_text becomes
// rule_not_text, and every other wrong shape becomes not_rule_file.
Kind kind_of(const RuleFileError& e) {
  if (e.is<RuleFileNotUtf8>()) return Kind::not_utf8;
  if (e.is<RuleFileTooDeeplyNested>()) return Kind::too_deeply_nested;
  if (e.is<RuleFileNotJson>()) return Kind::not_json;
  if (const auto* shape = std::get_if<RuleFileWrongShape>(&e.problem()))
    return shape->what == RuleFileShape::member_not_text ? Kind::rule_not_text : Kind::not_rule_file;
  return Kind::other;
}

// Gives nothing when the text loads and the refusal's Kind otherwise; rule_objects is the default
// strictness.
std::optional<Kind> failure_kind(std::string_view bytes,
                                 Strictness strictness = Strictness::rule_objects) {
  try {
    parse_rule_file(bytes, strictness);
    return std::nullopt;
  } catch (const RuleFileError& e) {
    return kind_of(e);
  }
}

// Returns the thrown error itself so its data can be examined; when nothing is thrown the test
// fails, and a RuleFileUnreadable error is returned only so the function still has a value to
// give.
RuleFileError failure_of(std::string_view bytes) {
  try {
    parse_rule_file(bytes, Strictness::rule_objects);
  } catch (const RuleFileError& e) {
    return e;
  }
  ADD_FAILURE() << "no exception for " << bytes;
  return RuleFileError(RuleFileUnreadable{});
}

// The text with and without a leading byte-order mark must give the same document; the unknown
// member "n" is kept in unknown_members as its JSON text "2".
TEST(ParseRuleFile, AcceptsValidFilesWithOrWithoutByteOrderMark) {
  const std::string text = R"({"x": 1, "rules": [{"find": "甲", "replace": "乙", "n": 2}]})";
  for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text}) {
    const RuleDocument document = parse_rule_file(bytes, Strictness::rule_objects);
    EXPECT_EQ(document.rules(),
              (RuleSet{{.find = "甲", .replace = "乙", .unknown_members = {{"n", "2"}}}}));
    // Members keep their order.
    EXPECT_TRUE(add_merge_form(document).starts_with("{\r\n    \"x\": 1,")) << add_merge_form(document);
  }
}

// Empty text and an unclosed array are not JSON; the bytes D6 D0 are not valid UTF-8; arrays, bare
// strings, a missing or non-array rules, a non-object element, or any rule lacking replace are
// wrong shapes.
TEST(ParseRuleFile, TellsWhyAFileDoesNotLoad) {
  const std::pair<std::string, Kind> cases[] = {
      {"", Kind::not_json},
      {"{\"rules\": [", Kind::not_json},
      {"{\"rules\": [{\"find\": \"\xD6\xD0\", \"replace\": \"b\"}]}", Kind::not_utf8},
      {"[]", Kind::not_rule_file},
      {"\"rules\"", Kind::not_rule_file},
      {"{}", Kind::not_rule_file},
      {"{\"rules\": {}}", Kind::not_rule_file},
      {"{\"rules\": [1]}", Kind::not_rule_file},
      {"{\"rules\": [{\"find\": \"a\"}]}", Kind::not_rule_file},
      {"{\"rules\": [{\"find\": \"a\", \"replace\": \"b\"}, {\"replace\": \"b\"}]}",
       Kind::not_rule_file},
  };
  for (const auto& [bytes, kind] : cases) EXPECT_EQ(failure_kind(bytes), kind) << bytes;
}

// The offset names the first bad byte: in "ab\xFF" the bytes a and b are at 0 and 1, so 0xFF is at
// 2.
TEST(ParseRuleFile, DescribesEachFailureAsData) {
  const RuleFileError not_utf8 = failure_of("ab\xFF");
  EXPECT_EQ(kind_of(not_utf8), Kind::not_utf8);
  EXPECT_EQ(std::get<RuleFileNotUtf8>(not_utf8.problem()).at.byte_offset, 2u);
  // The offset counts from after a byte-order mark.
  EXPECT_EQ(std::get<RuleFileNotUtf8>(failure_of("\xEF\xBB\xBF" "ab\xFF").problem()).at.byte_offset,
            2u);

  // The parser's own description ends the technical text.
  const RuleFileError not_json = failure_of("{oops}");
  EXPECT_EQ(kind_of(not_json), Kind::not_json);
  // Only the parser's own words need to appear somewhere in what(), so the test searches for
  // "parse error" instead of comparing the whole text.
  EXPECT_NE(std::string(not_json.what()).find("parse error"), std::string::npos) << not_json.what();

  const RuleFileError not_rule_file = failure_of("{\"rules\": {}}");
  EXPECT_EQ(kind_of(not_rule_file), Kind::not_rule_file);
  EXPECT_EQ(std::get<RuleFileWrongShape>(not_rule_file.problem()).what,
            RuleFileShape::rules_not_array);
  // parse_rule_file works on bytes alone, so the error it throws carries an empty path.
  EXPECT_TRUE(not_rule_file.path().empty());
}

// Read across a row: rules_array needs only an array under "rules", rule_objects also needs every
// element to be an object with find and replace, and text_rules also needs both to be strings, so
// a refusal at one level repeats at each later one.
TEST(ParseRuleFile, EachStrictnessAsksForMoreThanTheOneBefore) {
  const struct {
    std::string bytes;
    std::optional<Kind> rules_array, rule_objects, text_rules;
  } cases[] = {
      {R"({"rules": [{"find": "a", "replace": "b"}]})", std::nullopt, std::nullopt, std::nullopt},
      {R"({"rules": [{"find": 5, "replace": "b"}]})", std::nullopt, std::nullopt,
       Kind::rule_not_text},
      {R"({"rules": [{"find": "a", "replace": null}]})", std::nullopt, std::nullopt,
       Kind::rule_not_text},
      {R"({"rules": [1, {"find": "a"}]})", std::nullopt, Kind::not_rule_file, Kind::not_rule_file},
      // The shape is checked over every element before the texts are.
      {R"({"rules": [{"find": 5, "replace": "b"}, 1]})", std::nullopt, Kind::not_rule_file,
       Kind::not_rule_file},
      {R"({"rules": {}})", Kind::not_rule_file, Kind::not_rule_file, Kind::not_rule_file},
      {"[]", Kind::not_rule_file, Kind::not_rule_file, Kind::not_rule_file},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure_kind(c.bytes, Strictness::rules_array), c.rules_array) << c.bytes;
    EXPECT_EQ(failure_kind(c.bytes, Strictness::rule_objects), c.rule_objects) << c.bytes;
    EXPECT_EQ(failure_kind(c.bytes, Strictness::text_rules), c.text_rules) << c.bytes;
  }
}

// At rule_objects a non-string find or replace is kept as compact JSON text: 5 gives "5", null
// gives "null", and [1, "a"] gives "[1,\"a\"]" with no spaces.
TEST(RuleDocument, WritesValuesThatAreNotTextsAsCompactJson) {
  const RuleDocument document = parse_rule_file(
      R"({"rules": [{"find": 5, "replace": null}, {"find": [1, "a"], "replace": {"k": true}},
                    {"find": 2.5, "replace": "文"}]})",
      Strictness::rule_objects);
  EXPECT_EQ(document.rules(),
            (RuleSet{{"5", "null"}, {"[1,\"a\"]", "{\"k\":true}"}, {"2.5", "文"}}));
}

// At rules_array elements that are not full rules keep their place in rule_count, but rule_at
// gives nothing for them, as it does past the end, and rules() skips them.
TEST(RuleDocument, ElementsThatAreNotRulesHaveNoRule) {
  const RuleDocument document = parse_rule_file(
      R"({"rules": [1, {"find": "a"}, {"find": "b", "replace": "c"}]})", Strictness::rules_array);
  EXPECT_EQ(document.rule_count(), 3u);
  EXPECT_EQ(document.rule_at(0), std::nullopt);
  EXPECT_EQ(document.rule_at(1), std::nullopt);
  EXPECT_EQ(document.rule_at(2), (Rule{"b", "c"}));
  EXPECT_EQ(document.rule_at(3), std::nullopt);
  EXPECT_EQ(document.rules(), (RuleSet{{"b", "c"}}));
}

// holds_exactly is true only for an element that is an object of exactly find and replace, both
// strings equal to the given texts.
TEST(RuleDocument, HoldsExactlyOnlyAnObjectOfTheTwoTexts) {
  const RuleDocument document = parse_rule_file(
      R"({"rules": [{"find": "a", "replace": "b", "note": 1}, {"find": 5, "replace": "x"},
                    {"replace": "d", "find": "c"}, "c"]})",
      Strictness::rules_array);
  EXPECT_FALSE(document.holds_exactly({"a", "b"}));  // a third member
  EXPECT_FALSE(document.holds_exactly({"5", "x"}));  // a number, not the text "5"
  EXPECT_TRUE(document.holds_exactly({"c", "d"}));   // the order of members does not count
  EXPECT_FALSE(document.holds_exactly({"c", "e"}));
}

// insert_rule puts the rule before the element at that index, so the order becomes p, a, x, c, z;
// erasing 4, 2, 0, 0 works on current positions: p,a,x,c then p,a,c then a,c then c.
TEST(RuleDocument, AppendsInsertsAndErasesElementsOfTheRulesArray) {
  RuleDocument document = parse_rule_file(R"({"k": 0, "rules": [{"find": "a", "replace": "b"}]})",
                                          Strictness::rule_objects);
  document.append_rule({"c", "d"});
  EXPECT_EQ(document.rules(), (RuleSet{{"a", "b"}, {"c", "d"}}));
  EXPECT_TRUE(document.holds_exactly({"c", "d"}));
  document.insert_rule(1, {"x", "y"});  // before element 1
  document.insert_rule(0, {"p", "q"});
  document.insert_rule(9, {"z", "w"});  // past the end: at the end
  EXPECT_EQ(document.rules(),
            (RuleSet{{"p", "q"}, {"a", "b"}, {"x", "y"}, {"c", "d"}, {"z", "w"}}));
  for (std::size_t i : {4, 2, 0, 0}) document.erase_rule(i);
  EXPECT_EQ(document.rules(), (RuleSet{{"c", "d"}}));
  // The member "k" ahead of rules keeps its place in the written form.
  EXPECT_EQ(add_merge_form(document),
            "{\r\n    \"k\": 0,\r\n    \"rules\": [\r\n        {\r\n"
            "            \"find\": \"c\",\r\n            \"replace\": \"d\"\r\n        }\r\n"
            "    ]\r\n}");
}

}  // namespace
}  // namespace quillmere
