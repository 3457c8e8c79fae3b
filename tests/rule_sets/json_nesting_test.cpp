// Nesting depth of JSON text: the limit, brackets inside strings, and deep rule files.
#include "rule_sets/json_nesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "rule_sets/last_import_record.h"
#include "rule_sets/rule_document.h"
#include "rule_sets/rule_file_forms.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

std::string nested_arrays(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

TEST(JsonNesting, FindsTheBracketThatOpensTheFirstLevelTooMany) {
  const struct {
    std::string text;
    int limit;
    std::optional<std::size_t> at;
  } cases[] = {
      {"", 2, std::nullopt},
      {"[[]]", 2, std::nullopt},
      {"[[[]]]", 2, 2},
      {"{\"a\": [{}]}", 2, 7},
      {"[[], [], []]", 2, std::nullopt},  // siblings do not add up
      // Brackets inside strings do not count, escaped quotation marks do not end them.
      {"[\"[[[{{{\"]", 1, std::nullopt},
      {"[\"\\\"[[[\"]", 1, std::nullopt},
      {"[\"\\\\\", [[]]]", 1, 7},  // an escaped backslash does end its string
      // Closing brackets lower the count even where they do not match.
      {"[}[]", 1, std::nullopt},
      {"[\"unterminated [[[[", 1, std::nullopt},
      {nested_arrays(kJsonNestingLimit), kJsonNestingLimit, std::nullopt},
      {nested_arrays(kJsonNestingLimit + 1), kJsonNestingLimit, kJsonNestingLimit},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_byte_past_nesting_limit(c.text, c.limit), c.at) << c.text;
  }
}

// 100,000 levels in a member nobody reads: refused before the parser sees them, with the
// place and the limit as data.
TEST(JsonNesting, ADeepRuleFileIsRefusedAtEveryStrictness) {
  const std::string deep = "\xEF\xBB\xBF{\"rules\": [], \"unused\": " + nested_arrays(100000) + "}";
  for (const RuleFileStrictness strictness :
       {RuleFileStrictness::rules_array, RuleFileStrictness::rule_objects,
        RuleFileStrictness::text_rules}) {
    try {
      parse_rule_file(deep, strictness);
      ADD_FAILURE() << "a file nested 100,000 levels deep loaded";
    } catch (const RuleFileError& e) {
      ASSERT_TRUE(e.is<RuleFileTooDeeplyNested>());
      const auto& problem = std::get<RuleFileTooDeeplyNested>(e.problem());
      EXPECT_EQ(problem.limit, kJsonNestingLimit);
      // Counted after the byte-order mark: the object is level 1, so the 64th '[' of the
      // member, at 24 + 63, opens level 65.
      EXPECT_EQ(problem.at.byte_offset, 24u + kJsonNestingLimit - 1);
    }
  }
  // A rule file at the limit still loads.
  const std::string at_limit = "{\"rules\": [{\"find\": \"a\", \"replace\": \"b\", \"n\": " +
                               nested_arrays(kJsonNestingLimit - 3) + "}]}";
  EXPECT_EQ(parse_rule_file(at_limit, RuleFileStrictness::text_rules).rules(),
            (RuleSet{{.find = "a",
                      .replace = "b",
                      .unknown_members = {{"n", nested_arrays(kJsonNestingLimit - 3)}}}}));
}

TEST(JsonNesting, ADeepRecordNamesNoRuleFile) {
  testing::TempDir dir;
  testing::ScopedWorkingDir cwd(dir.path());
  testing::write_bytes("good.json", full_form({{"a", "b"}}));
  testing::write_bytes("last_config.json", "{\"x\": " + nested_arrays(100000) +
                                               ", \"last_imported_rule_file\": \"good.json\"}");
  EXPECT_EQ(recorded_rule_file(), std::nullopt);
  EXPECT_EQ(batch_default_rule_file(), "txtmd.json");
}

}  // namespace
}  // namespace quillmere
