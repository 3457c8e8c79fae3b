// Reading rule files: strict UTF-8, the byte-order mark, validation and row texts.
#include "rule_sets/rule_file_parsing.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Kind = RuleFileParseError::Kind;

// Returns nullopt when the bytes parse, so comparing the result with an expected Kind also fails
// for a file that wrongly loads.
std::optional<Kind> failure_kind(std::string_view bytes) {
  try {
    parse_rule_file(bytes);
    return std::nullopt;
  } catch (const RuleFileParseError& e) {
    return e.kind();
  }
}

TEST(FirstInvalidUtf8Byte, FindsTheFirstBadSequence) {
  const std::pair<std::string, std::optional<std::size_t>> cases[] = {
      {"plain ascii", std::nullopt},
      {"中文😀\x7f", std::nullopt},
      {"\xF4\x8F\xBF\xBF", std::nullopt},  // U+10FFFF
      {"ab\xFF", 2},
      {"a\x80", 1},             // stray continuation byte
      {"\xC0\xAF", 0},          // overlong "/"
      {"\xE0\x80\xAF", 0},      // overlong
      {"x\xED\xA0\x80", 1},     // a surrogate
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"中\xE6\x96", 3},        // cut off at the end
      {"\xD6\xD0\xCE\xC4", 0},  // GBK bytes of a Chinese word
  };
  // Each offset is zero-based and marks the byte where the bad sequence starts. For example, a
  // Chinese character takes three bytes, so the cut-off sequence after it starts at 3. The
  // surrogate case starts at 1 because "x" occupies byte 0.
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(first_invalid_utf8_byte(bytes), expected);
}

TEST(ParseRuleFile, AcceptsValidFilesWithOrWithoutByteOrderMark) {
  const std::string text = R"({"x": 1, "rules": [{"find": "甲", "replace": "乙", "n": 2}]})";
  for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text}) {
    // The document is an ordered_json, so members the rules do not use, such as "x" and "n", stay
    // in it in file order.
    const nlohmann::ordered_json document = parse_rule_file(bytes);
    EXPECT_EQ(rules_of(document), (RuleSet{{"甲", "乙"}}));
    EXPECT_EQ(document.begin().key(), "x");  // members keep their order
  }
}

TEST(ParseRuleFile, TellsWhyAFileDoesNotLoad) {
  // Empty or truncated input is not_json. Bytes that are not UTF-8 inside an otherwise well-formed
  // string give not_utf8. Every shape problem shares invalid_rules: a root that is not an object,
  // "rules" missing or not an array, or any element (including a later one) that is not an object
  // or lacks "find" or "replace".
  const std::pair<std::string, Kind> cases[] = {
      {"", Kind::not_json},
      {"{\"rules\": [", Kind::not_json},
      {"{\"rules\": [{\"find\": \"\xD6\xD0\", \"replace\": \"b\"}]}", Kind::not_utf8},
      {"[]", Kind::invalid_rules},
      {"\"rules\"", Kind::invalid_rules},
      {"{}", Kind::invalid_rules},
      {"{\"rules\": {}}", Kind::invalid_rules},
      {"{\"rules\": [1]}", Kind::invalid_rules},
      {"{\"rules\": [{\"find\": \"a\"}]}", Kind::invalid_rules},
      {"{\"rules\": [{\"find\": \"a\", \"replace\": \"b\"}, {\"replace\": \"b\"}]}",
       Kind::invalid_rules},
  };
  for (const auto& [bytes, kind] : cases) EXPECT_EQ(failure_kind(bytes), kind) << bytes;
}

TEST(ParseRuleFile, DescribesEachFailure) {
  try {
    parse_rule_file("{\"rules\": {}}");
    FAIL() << "no exception";
  } catch (const RuleFileParseError& e) {
    EXPECT_STREQ(e.what(), "JSON 文件格式不正确");
  }
  try {
    parse_rule_file("ab\xFF");
    FAIL() << "no exception";
  } catch (const RuleFileParseError& e) {
    // The byte position in the message is one-based: the bad byte at offset 2 is reported as byte
    // 3.
    EXPECT_STREQ(e.what(), "不是有效的 UTF-8 文本（第 3 字节）");
  }
  try {
    parse_rule_file("{oops}");
    FAIL() << "no exception";
  } catch (const RuleFileParseError& e) {
    // JSON syntax errors carry the nlohmann parser's own text, which contains "parse error".
    EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << e.what();
  }
}

TEST(RuleTextOf, WritesValuesThatAreNotTextsAsCompactJson) {
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(
      R"({"rules": [{"find": 5, "replace": null}, {"find": [1, "a"], "replace": {"k": true}},
                    {"find": 2.5, "replace": "文"}]})");
  // rules_of turns a "find" or "replace" that is not a string into compact JSON text. For example,
  // 5 becomes "5", null becomes "null", and objects and arrays are written without spaces.
  EXPECT_EQ(rules_of(document),
            (RuleSet{{"5", "null"}, {"[1,\"a\"]", "{\"k\":true}"}, {"2.5", "文"}}));
}

}  // namespace
}  // namespace quillmere
