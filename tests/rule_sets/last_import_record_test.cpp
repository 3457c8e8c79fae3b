// The last-import record: the rule file it names, and the batch tool's choice of rule file.
#include "rule_sets/last_import_record.h"

#include <gtest/gtest.h>

#include "rule_sets/rule_file_forms.h"
#include "support/temp_dir.h"

namespace quillmere::testing {
namespace {

// The record is read from "last_config.json" in the working directory, so each case rewrites that
// one file inside the scoped temporary directory.
TEST(RecordedRuleFile, ReadsTheTextOfTheMemberOrNothing) {
  TempDir dir;
  ScopedWorkingDir cwd(dir.path());
  EXPECT_EQ(recorded_rule_file(), std::nullopt);  // no record
  // Only a string member named last_imported_rule_file in a complete top-level object of valid
  // UTF-8 comes back; a leading byte-order mark is allowed, and an empty string is returned as the
  // empty text, not as nothing.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {last_import_record_form("C:\\规则\\a.json"), "C:\\规则\\a.json"},
      {"\xEF\xBB\xBF" + last_import_record_form("b.json"), "b.json"},
      {last_import_record_form(""), ""},
      {"{\"last_imported_rule_file\": 3}", std::nullopt},
      {"{\"other\": \"a.json\"}", std::nullopt},
      {"[\"a.json\"]", std::nullopt},
      {"{\"last_imported_rule_file\": \"a\xFF.json\"}", std::nullopt},
      {"{\"last_imported_rule_file\": \"a.json\"", std::nullopt},
      {"garbage", std::nullopt},
  };
  for (const auto& [record, expected] : cases) {
    write_bytes("last_config.json", record);
    EXPECT_EQ(recorded_rule_file(), expected) << record;
  }
}

// The fallback is always "txtmd.json"; the record counts only when the file it names exists and
// loads, and "loose.json" parses but has a number for find, so the batch check reaches the rule
// texts and refuses it.
TEST(BatchDefaultRuleFile, UsesTheRecordOnlyWhenItsFileLoads) {
  TempDir dir;
  ScopedWorkingDir cwd(dir.path());
  EXPECT_EQ(batch_default_rule_file(), "txtmd.json");

  write_bytes("good.json", full_form({{"a", "b"}}));
  write_bytes("loose.json", R"({"rules": [{"find": 1, "replace": "b"}]})");
  const std::pair<std::string, std::string> cases[] = {
      {last_import_record_form("good.json"), "good.json"},
      {last_import_record_form("loose.json"), "txtmd.json"},
      {last_import_record_form("missing.json"), "txtmd.json"},
      {last_import_record_form(""), "txtmd.json"},
      {"{\"last_imported_rule_file\": 3}", "txtmd.json"},
      {"[\"good.json\"]", "txtmd.json"},
      {"garbage", "txtmd.json"},
  };
  // Writing the record afresh for each case keeps every case independent of the one before.
  for (const auto& [record, expected] : cases) {
    write_bytes("last_config.json", record);
    EXPECT_EQ(batch_default_rule_file(), expected) << record;
  }
}

}  // namespace
}  // namespace quillmere::testing
