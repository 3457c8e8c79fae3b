// The file side of a window's rule list: every read and write of its rule files, with
// what this window last read or wrote of the active one.
//
// The editor keeps the bytes of the active rule file as its window last read or wrote
// them, the last time the window's rule list and the file were in step ("the known file").
// Every write holds the file's lock (see RuleFileLock) from reading the file to replacing
// it, and compares the file with the known bytes under it first: a file that another
// window or an editor changed in between is never written over unseen. Edits go to the
// file's "rules" array by element position. A rule file that is a link stays one (the new
// file replaces the link's final target, see resolve_link_target); one that may not be
// written (see is_read_only_file) is never replaced.
//
// Results are data; failures are thrown: RuleFileError (among its problems the edit's own,
// RuleFileReadOnly, RuleFileChanged and RuleFileBackupFailed, with the file's path), and
// FileError.
// Nothing here words a message; paths are UTF-8 texts relative to the working directory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/rule.h"
#include "fs/file_io.h"
#include "rule_sets/rule_file_errors.h"

namespace quillmere {

// What the start-up load of the default rule file found.
struct DefaultRuleFileLoad {
  RuleSet rules;                       // its rules, when it loaded
  std::optional<RuleFileError> error;  // why it did not load (never RuleFileUnreadable)
  // Its bytes were kept beside it here (an absolute path text) ...
  std::optional<std::string> backup;
  // ... or could not be kept yet: the next write over the file makes the backup first.
  std::optional<FileError> backup_error;
};

// Why a save writes: the button, the start of a conversion run, or an import (whose
// file is then rewritten into the full form).
enum class RuleSaveOccasion { button, run, import };

// The rules a save of an empty list wrote over, kept in a backup.
struct KeptRules {
  std::size_t count = 0;
  std::string backup;  // absolute path text
};

struct RuleSaveOutcome {
  enum class Kind {
    written,     // the list was written
    same_rules,  // the changed file already held the list's rules: left as it is
    taken_in,    // the changed file's rules are to replace the list's: not written
    to_ask,      // the changed file and the list both have changes of their own: ask
  } kind = Kind::written;
  std::optional<KeptRules> emptied;           // the rules an empty list wrote over
  std::optional<std::string> import_backup;   // the imported file before its rewrite
  std::optional<std::string> changed_backup;  // the changed file before the list went in
  RuleSet file_rules;                         // taken_in: the file's rules
};

struct RuleAddOutcome {
  bool already_there = false;        // the file holds exactly this rule: not written
  std::optional<RuleSet> taken_in;   // the changed file's rules, to replace the list's
};

struct RuleDeleteOutcome {
  std::optional<std::size_t> element;  // the element removed from the file
  std::optional<std::size_t> row;      // taken in: the removed rule's place among the rules
  std::optional<RuleSet> taken_in;     // the changed file's rules, to replace the list's
};

struct RuleRewriteOutcome {
  // The file had been changed by another writer while the list was in step with it: it
  // was not written, and its rules are to replace the list's.
  std::optional<RuleSet> taken_in;
};

class RuleFileEditor {
 public:
  // Start-up. Creates the default rule file in the creation form unless something of
  // that name exists; returns whether it did. Throws FileError.
  bool create_default_file();
  // Loads the default rule file (read as strict UTF-8, a byte-order mark accepted):
  // nothing when it does not exist. A file that does not load is kept in a backup beside
  // it (see back_up_file_bytes), or, when that fails, before the next write over it.
  // Throws RuleFileError of kind unreadable.
  DefaultRuleFileLoad load_default_file();
  // Loads the rule file at `path` whole (its rules as the list shows them); it is now
  // the known file. Throws RuleFileError.
  RuleSet open(const std::string& path);

  // Whether the file at `path` (links followed) may not be written.
  static bool is_read_only(const std::string& path);

  // Writes `list` in full form over `path` (atomically). When the list is empty and the
  // file holds at least one element in its "rules" array, the file is first kept in a
  // backup (`emptied`); an import whose file is not already in the full form keeps it
  // first (`import_backup`). A file that changed since it was last read or written here:
  // with the list's rules, it is left as it is (same_rules); when `list` is still the
  // known file's rules, its rules are to be taken in and it is not written (taken_in);
  // otherwise to_ask, and nothing happened. A changed file that is no rule file is kept
  // in a backup (`changed_backup`) and then written over without a question.
  RuleSaveOutcome save(const std::string& path, const RuleSet& list, RuleSaveOccasion occasion) {
    return save(path, list, list, occasion);
  }
  // As above, writing `written` where the list holds rules that are not to be written:
  // the list is what is compared with the files.
  RuleSaveOutcome save(const std::string& path, const RuleSet& list, const RuleSet& written,
                       RuleSaveOccasion occasion);
  // After to_ask, with the answer: `take_file_rules` takes the file's rules in when it
  // still holds a rule file (taken_in), and otherwise the file is kept in a backup
  // (`changed_backup`) and then written over with `written`.
  RuleSaveOutcome save_answered(const std::string& path, const RuleSet& written,
                                RuleSaveOccasion occasion, bool take_file_rules);

  // Adds `rule` to the "rules" array of `path` (the file must load with a "rules"
  // array): before element `element` when one is given and the file did not change since
  // it was known here, else at the end; written in the add-merge form. Nothing is written
  // when some element is exactly that rule (already_there). `list_before` is the list
  // before the add: when the file changed and the list was still the known file's rules,
  // the file's rules (after the add) are to be taken in; when the list had changes of its
  // own, the file is not the known file any more (the next save sees the difference).
  RuleAddOutcome add_rule(const std::string& path, const Rule& rule,
                          std::optional<std::size_t> element, const RuleSet& list_before);

  // Removes from `path` the element that rule `index` of `list_before` (the list before
  // the delete) stands for, written in the delete form. A file not changed since it was
  // known here: element `index` when it holds that rule, else the equal element nearest to
  // it (the lower one on a tie), else nothing (no element, the file as it is). A changed
  // file: only when `list_before` is the known file's rules, the rule is found by its
  // count among the equal rules before it, and only when the file holds as many rules
  // equal to it as the list did; either way its rules are then to be taken in (taken_in,
  // `row` the removed rule's place among them). Throws RuleFileError (RuleFileChanged) when
  // the list had changes of its own.
  RuleDeleteOutcome delete_rule(const std::string& path, std::size_t index,
                                const RuleSet& list_before);

  // Makes the "rules" array of `path` (which must load with one) hold `list` in order,
  // written in the add-merge form: the file's other members stay. For the edits of the
  // window's list that are no add or delete (a rule switched, moved or edited, an undo);
  // `list_before` is the list before the edit. A file that changed since it was known
  // here is not written: when `list_before` is the known file's rules, they are to be
  // taken in (taken_in); otherwise RuleFileError (RuleFileChanged).
  RuleRewriteOutcome rewrite_rules(const std::string& path, const RuleSet& list,
                                   const RuleSet& list_before);

  // Writes `rules` to `path` under its lock ("save as"): in full form, or as a table (see
  // rule_sheet_form) when the name ends in .csv or .tsv. The known file stays.
  void write_copy(const std::string& path, const RuleSet& rules);

  // Writes the last-import record naming `path`. Throws FileError or RuleFileError (RuleTextNotUtf8).
  static void write_import_record(const std::string& path);


 private:
  // Whether `list` is the known file's rules: the list has no changes of its own since.
  bool holds_known_rules(const RuleSet& list) const;
  // Whether `bytes` (nothing: no file) differ from what was last read or written at
  // `path`; never when nothing is known of that file yet.
  bool changed_by_another(const std::string& path, const std::optional<std::string>& bytes) const;
  void remember(const std::string& path, std::optional<std::string> bytes);
  // Replaces the file atomically, first making the backup of the default rule file that
  // start-up could not make when `path` names that file.
  void write_file(const std::string& path, const std::string& bytes);
  // Under the lock: writes `written`, first keeping the file as it is `now` when
  // `backup_first`.
  void write_list(const std::string& path, const RuleSet& written, RuleSaveOccasion occasion,
                  const std::optional<std::string>& now, bool backup_first,
                  RuleSaveOutcome& outcome);
  // Under the lock: the file's rules are to be taken in; false when `now` holds no rule file.
  bool take_in(const std::string& path, const std::optional<std::string>& now,
               RuleSaveOutcome& outcome);

  // The bytes of a default rule file that failed to load and whose backup could not be
  // made yet: the next write over that file makes the backup first, or does not happen.
  std::optional<std::string> default_file_bytes_to_back_up_;
  // The known file: the path as the window names it and the bytes (nothing: no file).
  struct KnownFile {
    std::string path;
    std::optional<std::string> bytes;
  };
  std::optional<KnownFile> known_file_;
};

}  // namespace quillmere
