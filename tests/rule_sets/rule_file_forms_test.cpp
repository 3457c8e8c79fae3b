// The written forms of rule files and of the record, byte for byte.
#include "rule_sets/rule_file_forms.h"

#include <gtest/gtest.h>

#include "rule_sets/last_import_record.h"
#include "rule_sets/rule_document.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

// rules_array is the loosest strictness, so documents with extra members or non-rule elements
// still parse.
RuleDocument document_of(std::string_view bytes) {
  return parse_rule_file(bytes, RuleFileStrictness::rules_array);
}

// CRLF line ends, four-space indents, no line end after the last brace, and UTF-8 characters
// written as they are.
TEST(FullForm, OneRuleLineByLine) {
  EXPECT_EQ(full_form({{"甲", "乙"}}),
            "{\r\n"
            "    \"rules\": [\r\n"
            "        {\r\n"
            "            \"find\": \"甲\",\r\n"
            "            \"replace\": \"乙\"\r\n"
            "        }\r\n"
            "    ]\r\n"
            "}");
}

// An empty rules array stays on the "rules" line as [].
TEST(FullForm, EmptyRuleSetIsThreeLines) {
  EXPECT_EQ(full_form({}), "{\r\n    \"rules\": []\r\n}");
}

TEST(FullForm, EscapesAsJsonRequiresAndKeepsOtherCharacters) {
  const std::string find = "q\"b\\s/\n\r\t\b\f\x01\x1f\x7f";
  const std::string replace = "é中😀\xC2\x85";  // U+0085 is not an ASCII control
  EXPECT_EQ(full_form({{find, replace}, {"a", "b"}}),
            "{\r\n"
            "    \"rules\": [\r\n"
            "        {\r\n"
            "            \"find\": \"q\\\"b\\\\s/\\n\\r\\t\\b\\f\\u0001\\u001f\x7f\",\r\n"
            "            \"replace\": \"é中😀\xC2\x85\"\r\n"
            "        },\r\n"
            "        {\r\n"
            "            \"find\": \"a\",\r\n"
            "            \"replace\": \"b\"\r\n"
            "        }\r\n"
            "    ]\r\n"
            "}");
}

// A stray 0xFF and a three-byte sequence cut off after two bytes are both refused; for "a\xFF" the
// offset is 1, counted inside the rule text.
TEST(FullForm, RefusesTextThatIsNotUtf8) {
  EXPECT_THROW(full_form({{"a\xFF", "b"}}), RuleFileError);
  EXPECT_THROW(full_form({{"a", "\xE4\xB8"}}), RuleFileError);
  try {
    full_form({{"a\xFF", "b"}});
  } catch (const RuleFileError& e) {
    ASSERT_TRUE(e.is<RuleTextNotUtf8>());
    EXPECT_EQ(std::get<RuleTextNotUtf8>(e.problem()).byte_offset, 1u);  // in the text, not the form
  }
}

// A document with every kind of value, nested and empty containers, and members in an
// order that is not alphabetical.
const char* const kMixedDocument = R"({"zeta": {"b": [], "a": {}}, "rules": [
    {"replace": "乙\u0007", "find": "甲", "n": [1, -2.5, true, false, null, {"x": "y"}]}],
    "alpha": "\ud83d\ude00"})";

TEST(AddMergeForm, KeepsEveryMemberInOrderInTheIndentedLayout) {
  RuleDocument document = document_of(kMixedDocument);
  document.append_rule({"新", "規"});
  EXPECT_EQ(add_merge_form(document),
            "{\r\n"
            "    \"zeta\": {\r\n"
            "        \"b\": [],\r\n"
            "        \"a\": {}\r\n"
            "    },\r\n"
            "    \"rules\": [\r\n"
            "        {\r\n"
            "            \"replace\": \"乙\\u0007\",\r\n"
            "            \"find\": \"甲\",\r\n"
            "            \"n\": [\r\n"
            "                1,\r\n"
            "                -2.5,\r\n"
            "                true,\r\n"
            "                false,\r\n"
            "                null,\r\n"
            "                {\r\n"
            "                    \"x\": \"y\"\r\n"
            "                }\r\n"
            "            ]\r\n"
            "        },\r\n"
            "        {\r\n"
            "            \"find\": \"新\",\r\n"
            "            \"replace\": \"規\"\r\n"
            "        }\r\n"
            "    ],\r\n"
            "    \"alpha\": \"😀\"\r\n"
            "}");
}

TEST(DeleteForm, EscapesEverythingOutsidePrintableAsciiButTheShortEscapes) {
  const RuleDocument document = document_of(
      "{\"名\": \"中文 ~\", \"rules\": [{\"find\": \"é\\n\\t\\u0001\\u007f\\\"\\\\\", "
      "\"replace\": \"😀𠀀\", \"note\": 1}]}");
  EXPECT_EQ(delete_form(document),
            "{\r\n"
            "    \"\\u540d\": \"\\u4e2d\\u6587 ~\",\r\n"
            "    \"rules\": [\r\n"
            "        {\r\n"
            "            \"find\": \"\\u00e9\\n\\t\\u0001\\u007f\\\"\\\\\",\r\n"
            "            \"replace\": \"\\ud83d\\ude00\\ud840\\udc00\",\r\n"
            "            \"note\": 1\r\n"
            "        }\r\n"
            "    ]\r\n"
            "}");
  EXPECT_EQ(delete_form(document_of(R"({"rules": []})")), "{\r\n    \"rules\": []\r\n}");
}

// The creation form is the compact one-line empty rule file, and it loads at the strictest level
// with no rules.
TEST(CreationForm, IsThirteenBytes) {
  EXPECT_EQ(kCreationForm, "{\"rules\": []}");
  EXPECT_EQ(kCreationForm.size(), 13u);
  EXPECT_TRUE(parse_rule_file(kCreationForm, RuleFileStrictness::text_rules).rules().empty());
}

TEST(LastImportRecordForm, OneLineWithBackslashesDoubledAndAsciiOnly) {
  EXPECT_EQ(last_import_record_form("C:\\规则\\a \"b\".json"),
            "{\"last_imported_rule_file\": \"C:\\\\\\u89c4\\u5219\\\\a \\\"b\\\".json\"}");
  EXPECT_EQ(last_import_record_form("/tmp/😀\x7f"),
            "{\"last_imported_rule_file\": \"/tmp/\\ud83d\\ude00\\u007f\"}");
}

// The full form reads back to the same rules at text_rules, and rereading either written form
// gives the same add-merge bytes again, so no member is lost on the way.
TEST(WrittenForms, ReadBackToTheSameRules) {
  const RuleSet rules = {{"甲 -", "> 乙"}, {" \t\n", "\r\"\\"}, {"\x7f\x01", "😀é"}, {"a", ""}};
  EXPECT_EQ(parse_rule_file(full_form(rules), RuleFileStrictness::text_rules).rules(), rules);

  // The add-merge form writes every member of a document: two documents that give the
  // same add-merge form are the same.
  RuleDocument document = document_of(R"({"rules": [], "extra": "ü", "n": [1, {}]})");
  for (const Rule& rule : rules) document.append_rule(rule);
  EXPECT_EQ(add_merge_form(document_of(delete_form(document))), add_merge_form(document));
  EXPECT_EQ(add_merge_form(document_of(add_merge_form(document))), add_merge_form(document));

  testing::TempDir dir;
  testing::ScopedWorkingDir cwd(dir.path());
  // A path with backslashes, non-ASCII and a space comes back unchanged from the record.
  const std::string path = "D:\\导入\\规则 😀.json";
  testing::write_bytes("last_config.json", last_import_record_form(path));
  EXPECT_EQ(recorded_rule_file(), path);
}

}  // namespace
}  // namespace quillmere
