// Loading a rule file: the bytes read, and what a failure carries for the shells.
#include "rule_sets/rule_file_loading.h"

#include <gtest/gtest.h>

#include "rule_sets/rule_file_forms.h"
#include "support/temp_dir.h"

namespace quillmere::testing {
namespace {

RuleFileError failure_of(const std::string& path, RuleFileStrictness strictness) {
  try {
    load_rule_file(path, strictness);
  } catch (const RuleFileError& e) {
    return e;
  }
  // ADD_FAILURE is used instead of FAIL because FAIL returns from the function, and this helper
  // must return a value. After marking the test failed, it returns a RuleFileNotUtf8 error so the
  // caller still has an error to inspect.
  ADD_FAILURE() << "no exception for " << path;
  return RuleFileError(RuleFileNotUtf8{});
}

TEST(LoadRuleFile, ReadsValidFilesWithOrWithoutByteOrderMark) {
  TempDir dir;
  write_bytes(dir.file("a.json"), full_form({{"甲", "乙"}}));
  // The same rule file is written with the byte-order mark in front, and it must load as the same
  // RuleSet, so the mark is skipped before the JSON is read.
  write_bytes(dir.file("b.json"), "\xEF\xBB\xBF" + full_form({{"甲", "乙"}}));
  for (const std::string name : {"a.json", "b.json"}) {
    EXPECT_EQ(load_rule_file(dir.file(name), RuleFileStrictness::text_rules).rules(),
              (RuleSet{{"甲", "乙"}}));
  }
}

// The bytes of a file that does not load come from read_rule_file_bytes, as they are.
TEST(LoadRuleFile, AFailureCarriesThePathAndTheBytesRead) {
  TempDir dir;
  const std::string path = dir.file("r.json");
  // A numeric "find" separates the strictness levels: rule_objects accepts it, while text_rules
  // refuses it with member_not_text.
  const std::string bytes = R"({"rules": [{"find": 5, "replace": "x"}]})";
  write_bytes(path, bytes);
  EXPECT_NO_THROW(load_rule_file(path, RuleFileStrictness::rule_objects));
  const RuleFileError error = failure_of(path, RuleFileStrictness::text_rules);
  ASSERT_TRUE(error.is<RuleFileWrongShape>());
  EXPECT_EQ(std::get<RuleFileWrongShape>(error.problem()).what, RuleFileShape::member_not_text);
  EXPECT_EQ(error.path(), path);
  // read_rule_file_bytes gives back the file unchanged, so a shell reporting the failure can show
  // exactly what was read.
  EXPECT_EQ(read_rule_file_bytes(path), bytes);

  // A byte-order mark followed by a lone brace is not JSON even under rules_array. The bytes read
  // keep the mark.
  write_bytes(path, "\xEF\xBB\xBF{");
  EXPECT_EQ(failure_of(path, RuleFileStrictness::rules_array).path(), path);
  EXPECT_EQ(read_rule_file_bytes(path), "\xEF\xBB\xBF{");
}

TEST(LoadRuleFile, AFileThatCannotBeReadIsUnreadable) {
  TempDir dir;
  // A folder that has a rule file's name can be named but not read. It is reported as unreadable,
  // and its Failure holds IsFolder rather than a FileFailure.
  std::filesystem::create_directory(dir.path() / "folder.json");
  for (const std::string name : {"missing.json", "folder.json"}) {
    const RuleFileError error = failure_of(dir.file(name), RuleFileStrictness::rules_array);
    EXPECT_TRUE(error.is<RuleFileUnreadable>()) << name;
    EXPECT_EQ(error.path(), dir.file(name));
    // The file error's own text ends the technical description.
    EXPECT_TRUE(std::string(error.what()).starts_with("rule file unreadable: ")) << error.what();
    // Reading the bytes alone fails with the same RuleFileError type as loading does.
    EXPECT_THROW(read_rule_file_bytes(dir.file(name)), RuleFileError);
  }
  const auto file_failure = [&](const char* name) {
    const RuleFileError error = failure_of(dir.file(name), RuleFileStrictness::text_rules);
    return std::get<RuleFileUnreadable>(error.problem()).failure;
  };
  const Failure missing_failure = file_failure("missing.json");
  // get returns null when the Failure holds some other kind. The ASSERT stops the test before that
  // pointer is dereferenced.
  const auto* missing = missing_failure.get<FileFailure>();
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->operation, FileOperation::open);
  EXPECT_EQ(missing->path, dir.file("missing.json"));
  EXPECT_TRUE(file_failure("folder.json").is<IsFolder>());
}

}  // namespace
}  // namespace quillmere::testing
