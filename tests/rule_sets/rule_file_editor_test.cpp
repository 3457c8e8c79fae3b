// The rule file editor: saves and edits by element position, checked against what it last
// read or wrote, with results and failures as data.
#include "rule_sets/rule_file_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "rule_sets/rule_document.h"
#include "rule_sets/rule_file_forms.h"
#include "support/temp_dir.h"

namespace quillmere::testing {
namespace {

namespace fs = std::filesystem;
using Kind = RuleSaveOutcome::Kind;

// Parses at rule_objects and keeps only the rules, so file contents compare without regard to
// layout.
RuleSet rules_in(std::string_view bytes) {
  return parse_rule_file(bytes, RuleFileStrictness::rule_objects).rules();
}

// Each test gets a fresh temporary directory as working directory, so "r.json" and "r.json.bak"
// live there; the editor remembers what it last read or wrote across calls within one test.
class RuleFileEditorTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
  RuleFileEditor editor;
  const std::string path = "r.json";

  // The editor knows the file as holding `rules`.
  void open_with(const RuleSet& rules) {
    // Writes the rules in full form, then opens them, so what the editor knows equals the file;
    // the assertion reports a failure if open reads different rules.
    write_bytes(path, full_form(rules));
    ASSERT_EQ(editor.open(path), rules);
  }
};

// Per row another writer changes the file, then a list is saved: an untouched file takes the list;
// a file already holding the list's rules keeps its bytes; a list equal to the known rules takes
// the file in; both changed gives to_ask and no write; an unreadable file is backed up first; a
// removed file is simply written.
TEST_F(RuleFileEditorTest, ASaveComparesTheFileWithWhatItLastReadOrWrote) {
  const RuleSet known = {{"a", "1"}};
  const RuleSet both = {{"a", "1"}, {"z", "9"}};
  const struct {
    const char* what;
    std::optional<std::string> other;  // what another writer left; nothing: it removed the file
    RuleSet list;
    Kind kind;
    std::string file_after;  // empty: the list in full form
    RuleSet file_rules;      // taken_in
    bool backup = false;     // the other's bytes kept first
  } cases[] = {
      {"nobody else wrote", full_form(known), {{"b", "2"}}, Kind::written, "", {}, false},
      {"the other wrote the list's rules", R"({"rules":[{"find":"b","replace":"2"}]})",
       {{"b", "2"}}, Kind::same_rules, R"({"rules":[{"find":"b","replace":"2"}]})", {}, false},
      {"the list is as known", full_form(both), known, Kind::taken_in, full_form(both), both,
       false},
      {"both changed", full_form(both), {{"b", "2"}}, Kind::to_ask, full_form(both), {}, false},
      {"the other left no rule file", "not json", {{"b", "2"}}, Kind::written, "", {}, true},
      {"the other removed it", std::nullopt, {{"b", "2"}}, Kind::written, "", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A backup left by an earlier row must not be read as this row's.
    fs::remove(dir.path() / "r.json.bak");
    open_with(known);
    if (c.other) {
      write_bytes(path, *c.other);
    } else {
      fs::remove(path);
    }
    const RuleSaveOutcome outcome = editor.save(path, c.list, RuleSaveOccasion::button);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(read_bytes(path), c.file_after.empty() ? full_form(c.list) : c.file_after);
    EXPECT_EQ(outcome.file_rules, c.file_rules);
    EXPECT_EQ(outcome.changed_backup.has_value(), c.backup);
    if (c.backup) {
      EXPECT_EQ(read_bytes(*outcome.changed_backup), *c.other);
    }
    // After to_ask nothing is settled, so the follow-up save is skipped for that row.
    if (c.kind == Kind::to_ask) continue;
    // In step again: the next save of the same list writes it without a question.
    EXPECT_EQ(editor.save(path, c.list, RuleSaveOccasion::button).kind, Kind::written);
  }
}

// After to_ask, save_answered with take true adopts the other writer's file and leaves its bytes;
// with take false those bytes go to a backup before the list is written.
TEST_F(RuleFileEditorTest, TheAnswerTakesTheFileInOrKeepsItBeforeTheListGoesIn) {
  const RuleSet theirs = {{"z", "9"}};
  for (const bool take : {true, false}) {
    SCOPED_TRACE(take);
    fs::remove(dir.path() / "r.json.bak");
    open_with({{"a", "1"}});
    write_bytes(path, full_form(theirs));
    ASSERT_EQ(editor.save(path, {{"b", "2"}}, RuleSaveOccasion::button).kind, Kind::to_ask);
    const RuleSaveOutcome outcome =
        editor.save_answered(path, {{"b", "2"}}, RuleSaveOccasion::button, take);
    if (take) {
      EXPECT_EQ(outcome.kind, Kind::taken_in);
      EXPECT_EQ(outcome.file_rules, theirs);
      EXPECT_EQ(read_bytes(path), full_form(theirs));
    } else {
      EXPECT_EQ(outcome.kind, Kind::written);
      ASSERT_TRUE(outcome.changed_backup);
      EXPECT_EQ(read_bytes(*outcome.changed_backup), full_form(theirs));
      EXPECT_EQ(read_bytes(path), full_form({{"b", "2"}}));
    }
  }
}

// Emptying a file with elements first backs it up and reports how many elements were dropped, the
// bare 5 included; an import not yet in full form is backed up before being rewritten.
TEST_F(RuleFileEditorTest, AnEmptyListAndAnImportKeepTheFileFirst) {
  const std::string two = R"({"rules": [{"find": "a", "replace": "1"}, 5]})";
  write_bytes(path, two);
  RuleSaveOutcome outcome = editor.save(path, {}, RuleSaveOccasion::button);
  ASSERT_TRUE(outcome.emptied);
  EXPECT_EQ(outcome.emptied->count, 2u);  // elements, rules or not
  // The backup path is reported absolute although the file was named by a relative path.
  EXPECT_TRUE(fs::path(outcome.emptied->backup).is_absolute());
  EXPECT_EQ(read_bytes(outcome.emptied->backup), two);
  EXPECT_EQ(read_bytes(path), full_form({}));

  const std::string compact = R"({"rules":[{"find":"a","replace":"1"}]})";
  write_bytes("i.json", compact);
  outcome = editor.save("i.json", editor.open("i.json"), RuleSaveOccasion::import);
  ASSERT_TRUE(outcome.import_backup);
  EXPECT_EQ(read_bytes(*outcome.import_backup), compact);
  // Already in the full form: nothing to keep.
  outcome = editor.save("i.json", editor.open("i.json"), RuleSaveOccasion::import);
  EXPECT_FALSE(outcome.import_backup);
}

// add_rule puts the new rule at the given element only when the file is what the editor last knew;
// after another writer's change it goes at the end, and the file's rules come back in taken_in
// only when the list before the add matched the known rules.
TEST_F(RuleFileEditorTest, AnAddGoesToItsElementUnlessAnotherWriterChangedTheFile) {
  const RuleSet known = {{"a", "1"}, {"b", "2"}};
  const RuleSet theirs = {{"a", "1"}, {"b", "2"}, {"z", "9"}};
  const struct {
    const char* what;
    RuleSet list_before;
    bool other_wrote;
    RuleSet file_after;
    bool taken_in;
  } cases[] = {
      {"at its element", known, false, {{"a", "1"}, {"x", "0"}, {"b", "2"}}, false},
      {"changed: at the end, and the list takes the file in", known, true,
       {{"a", "1"}, {"b", "2"}, {"z", "9"}, {"x", "0"}}, true},
      {"changed, and the list has changes of its own", {{"q", "0"}}, true,
       {{"a", "1"}, {"b", "2"}, {"z", "9"}, {"x", "0"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open_with(known);
    if (c.other_wrote) write_bytes(path, full_form(theirs));
    // Element 1 places x between a and b when the file is unchanged.
    const RuleAddOutcome outcome = editor.add_rule(path, {"x", "0"}, 1, c.list_before);
    EXPECT_FALSE(outcome.already_there);
    EXPECT_EQ(rules_in(read_bytes(path)), c.file_after);
    EXPECT_EQ(outcome.taken_in.has_value(), c.taken_in);
    if (c.taken_in) {
      EXPECT_EQ(*outcome.taken_in, c.file_after);
    }
    // Out of step, the file is not the known one: the next save of the list asks.
    RuleSet list_after = c.taken_in ? c.file_after : c.list_before;
    // Without a take-in the caller's list stays as it was, plus the added rule.
    if (!c.taken_in) list_after.push_back({"x", "0"});
    // Only a changed file that was not taken in leaves the editor out of step, so only then does
    // this save ask.
    EXPECT_EQ(editor.save(path, list_after, RuleSaveOccasion::button).kind,
              c.other_wrote && !c.taken_in ? Kind::to_ask : Kind::written);
  }

  // A rule the file holds exactly: the file is not written.
  open_with(known);
  // With no index, and the rule already held exactly as two texts, nothing is written.
  const RuleAddOutcome outcome = editor.add_rule(path, {"b", "2"}, std::nullopt, known);
  EXPECT_TRUE(outcome.already_there);
  EXPECT_EQ(read_bytes(path), full_form(known));
}

// A list index maps to a file element: unchanged, the same index if equal, else the nearest equal
// element (row 2 is x, file element 2 is b, x sits at 1 and 3, tie goes to 1); changed, the same
// occurrence counted from the start, and a differing count removes nothing.
TEST_F(RuleFileEditorTest, ADeleteRemovesOnlyAnElementItCanTellApart) {
  const RuleSet known = {{"a", "1"}, {"x", "0"}, {"b", "2"}, {"x", "0"}};
  const struct {
    const char* what;
    std::optional<RuleSet> theirs;  // what another writer left; nothing: nobody wrote
    RuleSet list_before;
    std::size_t index;
    std::optional<std::size_t> element;
    std::optional<std::size_t> row;
    RuleSet file_after;
  } cases[] = {
      {"its element", std::nullopt, known, 3, 3, std::nullopt,
       {{"a", "1"}, {"x", "0"}, {"b", "2"}}},
      {"the nearest equal element (the lower on a tie)", std::nullopt,
       {{"b", "2"}, {"q", "0"}, {"x", "0"}}, 2, 1, std::nullopt,
       {{"a", "1"}, {"b", "2"}, {"x", "0"}}},
      {"changed: the second x by its count", {{{"z", "9"}, {"a", "1"}, {"x", "0"}, {"b", "2"}, {"x", "0"}}},
       known, 3, 4, 4, {{"z", "9"}, {"a", "1"}, {"x", "0"}, {"b", "2"}}},
      {"changed: one x less, no telling which", {{{"a", "1"}, {"b", "2"}, {"x", "0"}}},
       known, 1, std::nullopt, std::nullopt, {{"a", "1"}, {"b", "2"}, {"x", "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open_with(known);
    if (c.theirs) write_bytes(path, full_form(*c.theirs));
    const std::string before = read_bytes(path);
    const RuleDeleteOutcome outcome = editor.delete_rule(path, c.index, c.list_before);
    EXPECT_EQ(outcome.element, c.element);
    EXPECT_EQ(outcome.row, c.row);
    EXPECT_EQ(rules_in(read_bytes(path)), c.file_after);
    if (!c.element) {
      EXPECT_EQ(read_bytes(path), before);
    }
    if (c.element) {
      // The expected bytes are the old file with that one element erased, written in the delete
      // form, so every other element keeps its contents.
      RuleDocument expected = parse_rule_file(before, RuleFileStrictness::rules_array);
      expected.erase_rule(*c.element);
      EXPECT_EQ(read_bytes(path), delete_form(expected));
    }
    // taken_in is set exactly when another writer changed the file, even when nothing was removed.
    EXPECT_EQ(outcome.taken_in.has_value(), c.theirs.has_value());
    if (c.theirs) {
      EXPECT_EQ(*outcome.taken_in, c.file_after);
    }
  }

  // Changed, and the list has changes of its own: which rule it was cannot be told.
  open_with(known);
  // The list {x} differs from the known rules and the file changed, so there is nothing to match
  // against: delete_rule throws RuleFileChanged and leaves the file as it is.
  write_bytes(path, full_form({{"x", "0"}}));
  try {
    editor.delete_rule(path, 0, {{"x", "0"}});
    ADD_FAILURE() << "no RuleFileChanged";
  } catch (const RuleFileError& e) {
    EXPECT_TRUE(e.is<RuleFileChanged>());
    EXPECT_EQ(e.path(), path);
  }
  EXPECT_EQ(read_bytes(path), full_form({{"x", "0"}}));
}

// Each edit runs against a file made read-only; every one must throw RuleFileReadOnly naming the
// path, keep the bytes and create no backup.
TEST_F(RuleFileEditorTest, AReadOnlyFileIsNeverWritten) {
  const std::string before = full_form({{"a", "1"}});
  const std::function<void()> edits[] = {
      [&] { editor.save(path, {}, RuleSaveOccasion::button); },
      [&] { editor.add_rule(path, {"b", "2"}, std::nullopt, {{"a", "1"}}); },
      [&] { editor.delete_rule(path, 0, {{"a", "1"}}); },
      [&] { editor.write_copy(path, {{"b", "2"}}); },
  };
  for (const auto& edit : edits) {
    open_with({{"a", "1"}});
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
      edit();
      ADD_FAILURE() << "no RuleFileReadOnly";
    } catch (const RuleFileError& e) {
      EXPECT_TRUE(e.is<RuleFileReadOnly>());
      EXPECT_EQ(e.path(), path);
    }
    // Write permission comes back so the next round's open_with can replace the file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_bytes(path), before);
    EXPECT_FALSE(fs::exists(dir.path() / "r.json.bak"));  // not even a backup
  }
}

// load_default_file reads "txtmd.json" from the working directory; on a parse failure it reports
// the error, copies the bad bytes to "txtmd.json.bak" beside it, gives that path absolute and
// normalised, and yields no rules.
TEST_F(RuleFileEditorTest, ABrokenDefaultFileIsKeptBesideIt) {
  write_bytes("txtmd.json", "{not json");
  const DefaultRuleFileLoad load = editor.load_default_file();
  ASSERT_TRUE(load.error);
  EXPECT_TRUE(load.error->is<RuleFileNotJson>());
  ASSERT_TRUE(load.backup);
  EXPECT_EQ(fs::path(*load.backup), (fs::current_path() / "txtmd.json.bak").lexically_normal());
  EXPECT_EQ(read_bytes("txtmd.json.bak"), "{not json");
  EXPECT_TRUE(load.rules.empty());
}

}  // namespace
}  // namespace quillmere::testing
