// A rule's members in rule files, member by member: how each reads into the rule, where
// and when the written forms put it, which values refuse the file, and the duplicate test.
#include <gtest/gtest.h>

#include <string>

#include "rule_sets/rule_document.h"
#include "rule_sets/rule_file_forms.h"

namespace quillmere {
namespace {

// A rule file of one rule: {"find": "a", "replace": REPLACE, MEMBERS}.
std::string one_rule_file(const std::string& replace, const std::string& members) {
  return R"({"rules": [{"find": "a", "replace": )" + replace + (members.empty() ? "" : ", ") +
         members + "}]}";
}

// The full form of one rule whose "replace" is REPLACE, with LINES (each without its
// indentation and comma) after it.
std::string one_rule_form(const std::string& replace, const std::vector<std::string>& lines) {
  std::string out =
      "{\r\n    \"rules\": [\r\n        {\r\n            \"find\": \"a\",\r\n"
      "            \"replace\": " +
      replace;
  for (const std::string& line : lines) out += ",\r\n            " + line;
  return out + "\r\n        }\r\n    ]\r\n}";
}

TEST(RuleMembers, EachReadsIntoTheRuleAndIsWrittenOnlyWhenNotItsDefault) {
  const Rule plain{"a", "b"};
  const auto with = [&](auto change) {
    Rule rule = plain;
    change(rule);
    return rule;
  };
  const struct {
    std::string replace;  // as JSON
    std::string members;  // as read
    Rule rule;
    std::vector<std::string> written;  // the full form's lines after "replace"
  } cases[] = {
      {"\"b\"", "", plain, {}},
      {"\"b\"",
       R"("enabled": false)",
       with([](Rule& r) { r.enabled = false; }),
       {R"("enabled": false)"}},
      {"\"b\"", R"("enabled": true)", plain, {}},
      {"\"b\"",
       R"("mode": "plain")",
       with([](Rule& r) { r.mode = SearchMode::plain; }),
       {R"("mode": "plain")"}},
      {"\"b\"",
       R"("mode": "extended")",
       with([](Rule& r) { r.mode = SearchMode::extended; }),
       {R"("mode": "extended")"}},
      {"\"b\"",
       R"("mode": "pattern")",
       with([](Rule& r) { r.mode = SearchMode::pattern; }),
       {R"("mode": "pattern")"}},
      {"\"b\"",
       R"("match_case": false)",
       with([](Rule& r) { r.match_case = false; }),
       {R"("match_case": false)"}},
      {"\"b\"", R"("match_case": true)", plain, {}},
      {"\"b\"",
       R"("whole_word": true)",
       with([](Rule& r) { r.whole_word = true; }),
       {R"("whole_word": true)"}},
      {"\"b\"", R"("whole_word": false)", plain, {}},
      {"\"\"",
       R"("delete": true)",
       Rule{.find = "a", .replace = "", .deletes = true},
       {R"("delete": true)"}},
      {"\"b\"", R"("delete": false)", plain, {}},
      {"\"b\"",
       R"("comment": "说明\n第二行")",
       with([](Rule& r) { r.comment = "说明\n第二行"; }),
       {R"("comment": "说明\n第二行")"}},
      {"\"b\"", R"("comment": "")", plain, {}},
      // Unknown members: kept as their JSON, in their order, written in the same layout.
      {"\"b\"",
       R"("z": [1, {"y": null}], "a": "甲")",
       with([](Rule& r) {
         r.unknown_members = {{"z", R"([1,{"y":null}])"}, {"a", "\"甲\""}};
       }),
       {"\"z\": [\r\n                1,\r\n                {\r\n                    \"y\": null\r\n"
        "                }\r\n            ]",
        R"("a": "甲")"}},
      // Known members in their fixed order after "find" and "replace", unknown ones last,
      // whatever the order read.
      {"\"\"",
       R"("note": 1, "comment": "c", "delete": true, "whole_word": true, "match_case": false, )"
       R"("mode": "pattern", "enabled": false)",
       Rule{.find = "a",
            .replace = "",
            .enabled = false,
            .mode = SearchMode::pattern,
            .match_case = false,
            .whole_word = true,
            .deletes = true,
            .comment = "c",
            .unknown_members = {{"note", "1"}}},
       {R"("enabled": false)", R"("mode": "pattern")", R"("match_case": false)",
        R"("whole_word": true)", R"("delete": true)", R"("comment": "c")", R"("note": 1)"}},
  };
  for (const auto& c : cases) {
    const std::string file = one_rule_file(c.replace, c.members);
    SCOPED_TRACE(file);
    const RuleDocument document = parse_rule_file(file, RuleFileStrictness::text_rules);
    ASSERT_EQ(document.rules(), RuleSet{c.rule});
    const std::string full = full_form(document.rules());
    EXPECT_EQ(full, one_rule_form(c.replace, c.written));
    // Every form reads back as the same rule; the full form's own bytes come back too.
    EXPECT_EQ(parse_rule_file(full, RuleFileStrictness::text_rules).rules(), RuleSet{c.rule});
    EXPECT_EQ(full_form(parse_rule_file(full, RuleFileStrictness::text_rules).rules()), full);
    for (const std::string& form : {add_merge_form(document), delete_form(document)}) {
      EXPECT_EQ(parse_rule_file(form, RuleFileStrictness::text_rules).rules(), RuleSet{c.rule});
    }
    // The add-merge form appends the rule as the full form writes it.
    RuleDocument merged = parse_rule_file(R"({"rules": []})", RuleFileStrictness::rules_array);
    merged.append_rule(c.rule);
    EXPECT_EQ(add_merge_form(merged), full);
  }
}

TEST(RuleMembers, AWrongTypeOrValueOrADeleteWithAReplaceTextRefusesTheFile) {
  const struct {
    std::string replace;
    std::string members;
    bool delete_with_replace;
    std::string member;
  } cases[] = {
      {"\"b\"", R"("enabled": "no")", false, "enabled"},
      {"\"b\"", R"("enabled": 0)", false, "enabled"},
      {"\"b\"", R"("mode": "regex")", false, "mode"},
      {"\"b\"", R"("mode": "Pattern")", false, "mode"},
      {"\"b\"", R"("mode": 2)", false, "mode"},
      {"\"b\"", R"("match_case": null)", false, "match_case"},
      {"\"b\"", R"("whole_word": "true")", false, "whole_word"},
      {"\"\"", R"("delete": 1)", false, "delete"},
      {"\"b\"", R"("comment": ["x"])", false, "comment"},
      {"\"b\"", R"("x": 1, "enabled": false, "mode": "")", false, "mode"},
      {"\"b\"", R"("delete": true)", true, "delete"},
      {"\" \"", R"("delete": true)", true, "delete"},
  };
  for (const auto& c : cases) {
    // The second rule is the one at fault.
    const std::string file =
        R"({"rules": [{"find": "x", "replace": "y"}, {"find": "a", "replace": )" + c.replace +
        ", " + c.members + "}]}";
    SCOPED_TRACE(file);
    for (const RuleFileStrictness strictness :
         {RuleFileStrictness::rule_objects, RuleFileStrictness::text_rules}) {
      try {
        parse_rule_file(file, strictness);
        ADD_FAILURE() << "loaded";
      } catch (const RuleFileError& e) {
        const auto* bad = std::get_if<RuleFileBadMember>(&e.problem());
        ASSERT_NE(bad, nullptr);
        EXPECT_EQ(bad->delete_with_replace, c.delete_with_replace);
        EXPECT_EQ(bad->rule_index, 1u);
        EXPECT_EQ(bad->member, c.member);
      }
    }
    // The rule commands edit such a file as it stands; the element is no rule then.
    const RuleDocument document = parse_rule_file(file, RuleFileStrictness::rules_array);
    EXPECT_EQ(document.rules(), (RuleSet{{"x", "y"}}));
  }
  // Read loosely, a "replace" that is not a string stands for its JSON text: not empty.
  EXPECT_THROW(
      parse_rule_file(one_rule_file("5", R"("delete": true)"), RuleFileStrictness::rule_objects),
      RuleFileError);
}

// The full form of one conversion rule, with LINES (each without its indentation and
// comma) after its "convert".
std::string conversion_rule_form(const std::string& name, const std::vector<std::string>& lines) {
  std::string out =
      "{\r\n    \"rules\": [\r\n        {\r\n            \"convert\": \"" + name + "\"";
  for (const std::string& line : lines) out += ",\r\n            " + line;
  return out + "\r\n        }\r\n    ]\r\n}";
}

TEST(ConversionRules, EveryNameReadsAndGoesRoundEveryWrittenForm) {
  for (const ChineseConversion conversion : kChineseConversions) {
    const std::string name(conversion_name(conversion));
    const struct {
      std::string members;  // as read, after "convert"
      Rule rule;
      std::vector<std::string> written;
    } cases[] = {
        {"", Rule{.convert = conversion}, {}},
        {R"(, "enabled": false, "comment": "小说用")",
         Rule{.enabled = false, .comment = "小说用", .convert = conversion},
         {R"("enabled": false)", R"("comment": "小说用")"}},
        // Members read in any order, written in the fixed one, unknown ones kept last.
        {R"(, "note": [1], "comment": "c", "enabled": true)",
         Rule{.comment = "c", .convert = conversion, .unknown_members = {{"note", "[1]"}}},
         {R"("comment": "c")", "\"note\": [\r\n                1\r\n            ]"}},
    };
    for (const auto& c : cases) {
      const std::string file = R"({"rules": [{"convert": ")" + name + "\"" + c.members + "}]}";
      SCOPED_TRACE(file);
      const RuleDocument document = parse_rule_file(file, RuleFileStrictness::text_rules);
      ASSERT_EQ(document.rules(), RuleSet{c.rule});
      const std::string full = full_form(document.rules());
      EXPECT_EQ(full, conversion_rule_form(name, c.written));
      EXPECT_EQ(parse_rule_file(full, RuleFileStrictness::text_rules).rules(), RuleSet{c.rule});
      for (const std::string& form : {add_merge_form(document), delete_form(document)}) {
        EXPECT_EQ(parse_rule_file(form, RuleFileStrictness::text_rules).rules(), RuleSet{c.rule});
      }
      RuleDocument merged = parse_rule_file(kCreationForm, RuleFileStrictness::rules_array);
      merged.append_rule(c.rule);
      EXPECT_EQ(add_merge_form(merged), full);
      EXPECT_TRUE(merged.holds_exactly(c.rule));
    }
  }
  // Beside plain and pattern rules, each keeps its own members.
  const RuleSet mixed = {{"a", "b"},
                         Rule{.convert = ChineseConversion::t2s},
                         {.find = "(x)", .replace = "\\1", .mode = SearchMode::pattern}};
  EXPECT_EQ(parse_rule_file(full_form(mixed), RuleFileStrictness::text_rules).rules(), mixed);
}

TEST(ConversionRules, AnUnknownNameOrAMemberOfTextRulesRefusesTheFile) {
  const struct {
    std::string members;
    std::string member;
    bool beside_convert;
  } cases[] = {
      {R"("convert": "x2y")", "convert", false},
      {R"("convert": "T2S")", "convert", false},
      {R"("convert": "t2s.json")", "convert", false},
      {R"("convert": "t2jp")", "convert", false},  // a configuration of the library not offered
      {R"("convert": "")", "convert", false},
      {R"("convert": 1)", "convert", false},
      {R"("convert": "t2s", "enabled": "yes")", "enabled", false},
      {R"("convert": "t2s", "find": "a")", "find", true},
      {R"("find": "a", "replace": "b", "convert": "t2s")", "find", true},
      {R"("convert": "t2s", "mode": "pattern")", "mode", true},
      {R"("convert": "t2s", "whole_word": false)", "whole_word", true},
  };
  for (const auto& c : cases) {
    const std::string file = R"({"rules": [{"find": "x", "replace": "y"}, {)" + c.members + "}]}";
    SCOPED_TRACE(file);
    try {
      parse_rule_file(file, RuleFileStrictness::text_rules);
      ADD_FAILURE() << "loaded";
    } catch (const RuleFileError& e) {
      const auto* bad = std::get_if<RuleFileBadMember>(&e.problem());
      ASSERT_NE(bad, nullptr);
      EXPECT_EQ(bad->rule_index, 1u);
      EXPECT_EQ(bad->member, c.member);
      EXPECT_EQ(bad->beside_convert, c.beside_convert);
    }
  }
}

TEST(RuleMembers, TheDuplicateTestComparesEveryMember) {
  const RuleDocument document = parse_rule_file(
      R"({"rules": [{"find": "a", "replace": "b", "enabled": false},)"
      R"( {"find": "c", "replace": "d", "x": {"k": 1}}, {"find": "e", "replace": "f", "whole_word": false}]})",
      RuleFileStrictness::text_rules);
  const struct {
    Rule rule;
    bool held;
  } cases[] = {
      {{"a", "b"}, false},
      {{.find = "a", .replace = "b", .enabled = false}, true},
      {{.find = "a", .replace = "b", .enabled = false, .comment = "n"}, false},
      {{"c", "d"}, false},
      {{.find = "c", .replace = "d", .unknown_members = {{"x", R"({"k":1})"}}}, true},
      {{.find = "c", .replace = "d", .unknown_members = {{"x", R"({"k":2})"}}}, false},
      {{"e", "f"}, true},  // a member at its default is no difference
      {{.find = "e", .replace = "f", .mode = SearchMode::plain}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(document.holds_exactly(c.rule), c.held) << full_form({c.rule});
  }
}

}  // namespace
}  // namespace quillmere
