// Rule files of plain find and replace rules read without a document: exactly the rules
// the full reader gives, and every other text, well-formed or not, left to it.
#include "rule_sets/plain_rule_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "rule_sets/rule_document.h"

namespace quillmere {
namespace {

// What the full reader makes of a text: its rules, or its problem's technical text.
struct Reading {
  // Set only when the full reader accepted the text; problem then stays empty.
  std::optional<RuleSet> rules;
  std::string problem;
};

// Turns parse_rule_file into a comparable value: the rules on success, or nothing plus the error's
// what() text.
Reading full_reading(std::string_view bytes, RuleFileStrictness strictness) {
  try {
    return {parse_rule_file(bytes, strictness).rules(), {}};
  } catch (const RuleFileError& e) {
    return {std::nullopt, e.what()};
  }
}

// The same wrapping around parse_rules, so both readers' rules and their error texts can be
// compared with EXPECT_EQ.
Reading reading(std::string_view bytes, RuleFileStrictness strictness) {
  try {
    return {parse_rules(bytes, strictness), {}};
  } catch (const RuleFileError& e) {
    return {std::nullopt, e.what()};
  }
}

// Whether or not read_plain_rule_form takes a text itself, parse_rules must match the full reader
// exactly, in rules and in error text, at both strictnesses checked below.
TEST(PlainRuleForm, GivesTheFullReadersRulesAndLeavesEverythingElseToIt) {
  struct Case {
    const char* what;
    std::string bytes;
    // True when read_plain_rule_form returns a value for these bytes.
    bool plain;  // read without a document
  };
  const std::string two =
      R"({"rules": [{"find": "a", "replace": "b"}, {"find": "c", "replace": "d"}]})";
  // Only the first group is plain; a duplicate find or a number for find is well-formed but
  // outside the plain form, so the full reader decides, refusing the number at text_rules and
  // turning it into the text "5" at rule_objects.
  const Case cases[] = {
      {"two rules", two, true},
      {"no rule", R"({"rules": []})", true},
      {"white space everywhere",
       " \r\n\t{ \"rules\" :\n[ {\n\"find\"\t: \"a\" , \"replace\" : \"\" } ]\r\n}\n", true},
      {"replace before find", R"({"rules":[{"replace":"b","find":"a"}]})", true},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       R"({"rules":[{"find":"甲","replace":"乙"}]})",
       true},
      {"every escape", R"({"rules":[{"find":"\"\\\/\b\f\n\r\t","replace":"\u0041\u00e9\u4E2D"}]})",
       true},
      {"a surrogate pair and a zero character",
       R"({"rules":[{"find":"\ud83d\ude00","replace":"x\u0000y"}]})", true},
      {"member names written with escapes", R"({"\u0072ules":[{"fin\u0064":"a","replace":"b"}]})",
       true},
      {"empty texts", R"({"rules":[{"find":"","replace":""}]})", true},
      // Well-formed, but more than the plain form: the full reader reads them.
      {"a known member", R"({"rules":[{"find":"a","replace":"b","enabled":false}]})", false},
      {"an unknown member", R"({"rules":[{"find":"a","replace":"b","note":1}]})", false},
      {"a member beside rules", R"({"x":1,"rules":[{"find":"a","replace":"b"}]})", false},
      {"find twice", R"({"rules":[{"find":"a","find":"b"}]})", false},
      {"find twice and replace", R"({"rules":[{"find":"a","find":"b","replace":"c"}]})", false},
      {"a number for find", R"({"rules":[{"find":5,"replace":"b"}]})", false},
      {"a conversion rule", R"({"rules":[{"convert":"t2s"}]})", false},
      // Shapes the full reader refuses.
      {"no find", R"({"rules":[{"replace":"b"}]})", false},
      {"a rule that is no object", R"({"rules":["a"]})", false},
      {"rules no array", R"({"rules":{}})", false},
      {"no rules", R"({"rule":[]})", false},
      {"an array", R"([{"find":"a","replace":"b"}])", false},
      // Texts that are not JSON, or not UTF-8.
      {"empty", "", false},
      {"cut off in a string", R"({"rules":[{"find":"a)", false},
      {"cut off after a rule", R"({"rules":[{"find":"a","replace":"b"})", false},
      {"a comma before the end", R"({"rules":[{"find":"a","replace":"b"},]})", false},
      {"a comma in a rule", R"({"rules":[{"find":"a","replace":"b",}]})", false},
      {"content after the end", two + " x", false},
      {"a second document", two + two, false},
      {"a control character in a string", "{\"rules\":[{\"find\":\"a\tb\",\"replace\":\"c\"}]}",
       false},
      {"a bad escape", R"({"rules":[{"find":"\q","replace":"b"}]})", false},
      {"a short \\u escape", R"({"rules":[{"find":"\u12","replace":"b"}]})", false},
      {"a first half alone", R"({"rules":[{"find":"\ud83dx","replace":"b"}]})", false},
      {"a second half alone", R"({"rules":[{"find":"\ude00","replace":"b"}]})", false},
      {"two first halves", R"({"rules":[{"find":"\ud83d\ud83d","replace":"b"}]})", false},
      {"not UTF-8", "{\"rules\":[{\"find\":\"\xC3(\",\"replace\":\"b\"}]}", false},
      {"an encoded surrogate", "{\"rules\":[{\"find\":\"\xED\xA0\x80\",\"replace\":\"b\"}]}",
       false},
      {"a single quote", R"({'rules':[]})", false},
      {"a second byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF{\"rules\":[]}", false},
  };
  for (const Case& c : cases) {
    // Checked once per case, since the plain reader takes no strictness.
    EXPECT_EQ(read_plain_rule_form(c.bytes).has_value(), c.plain) << c.what;
    for (const RuleFileStrictness strictness :
         {RuleFileStrictness::rule_objects, RuleFileStrictness::text_rules}) {
      const Reading full = full_reading(c.bytes, strictness);
      const Reading ours = reading(c.bytes, strictness);
      EXPECT_EQ(ours.rules, full.rules) << c.what;
      EXPECT_EQ(ours.problem, full.problem) << c.what;
      // Wherever the plain reader gives rules they must equal the full reader's, so a plain
      // success can stand in place of a full read.
      if (const std::optional<RuleSet> plain = read_plain_rule_form(c.bytes)) {
        EXPECT_EQ(plain, full.rules) << c.what;
      }
    }
  }
  const std::optional<RuleSet> rules = read_plain_rule_form(
      R"({"rules":[{"find":"\ud83d\ude00","replace":"x\u0000y"},{"replace":"2","find":"1"}]})");
  ASSERT_TRUE(rules);
  ASSERT_EQ(rules->size(), 2u);
  EXPECT_EQ((*rules)[0].find, "\xF0\x9F\x98\x80");
  // The explicit length 3 keeps the zero byte, where building from the C string alone would stop
  // at it.
  EXPECT_EQ((*rules)[0].replace, std::string("x\0y", 3));
  // Members written replace first still give find "1" and replace "2".
  EXPECT_EQ((*rules)[1], (Rule{"1", "2"}));
}

}  // namespace
}  // namespace quillmere
