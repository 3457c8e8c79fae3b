// The file side of a window's rule list: loads, saves and edits by element position under
// the file's lock, checked against what this window last read or wrote.
#include "rule_sets/rule_file_editor.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "rule_sets/last_import_record.h"
#include "rule_sets/plain_rule_form.h"
#include "rule_sets/rule_document.h"
#include "rule_sets/rule_file_backup.h"
#include "rule_sets/rule_file_forms.h"
#include "rule_sets/rule_file_loading.h"
#include "rule_sets/rule_file_lock.h"
#include "rule_sets/rule_file_names.h"
#include "rule_sets/rule_sheet.h"

namespace quillmere {

namespace {

const std::string kDefaultRuleFileName(kDefaultRuleFile);

// The file's bytes as they are now; nothing when no file is there. Throws FileError when
// something is there that cannot be read.
std::optional<std::string> bytes_now(const std::string& path) {
  if (!path_exists(path)) return std::nullopt;
  return read_file_bytes(path);
}

// The rules a rule file's bytes hold; none when they hold no valid rule file.
std::optional<RuleSet> rules_of_bytes(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  try {
    return parse_rules(*bytes, RuleFileStrictness::rule_objects);
  } catch (const RuleFileError&) {
    return std::nullopt;
  }
}

bool names_default_rule_file(const std::string& path) {
  if (path == kDefaultRuleFileName) return true;
  std::error_code ec;
  return std::filesystem::equivalent(native_path(path), native_path(kDefaultRuleFileName), ec);
}

// The absolute form of a path text, as the messages name a backup.
std::string absolute_text(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(native_path(path), ec);
  if (ec) return path;
  const std::u8string text = absolute.lexically_normal().u8string();
  return std::string(text.begin(), text.end());
}

// Keeps `bytes` beside `path`; the backup's absolute path text. Throws RuleFileError
// (RuleFileBackupFailed).
std::string back_up(const std::string& path, const std::string& bytes, RuleFileBackupOf of,
                    std::size_t count = 0) {
  try {
    return absolute_text(back_up_file_bytes(path, bytes));
  } catch (const FileError& e) {
    throw RuleFileError::about(path, RuleFileBackupFailed{of, e.failure(), count}, e.what());
  }
}

// Before an empty rule list is written over the rule file at `path`: when that file holds
// at least one element in its "rules" array, its bytes are kept beside it. Nothing when
// the file is missing, unreadable or not a rule file.
std::optional<KeptRules> keep_rules_before_emptying(const std::string& path) {
  std::string bytes;
  std::size_t count = 0;
  try {
    bytes = read_file_bytes(path);
    count = parse_rule_file(bytes, RuleFileStrictness::rules_array).rule_count();
  } catch (const FileError&) {
    return std::nullopt;
  } catch (const RuleFileError&) {
    return std::nullopt;
  }
  if (count == 0) return std::nullopt;
  return KeptRules{count, back_up(path, bytes, RuleFileBackupOf::rules_before_emptying, count)};
}

// The element of the rules array that rule `rule`, at `index` of the list, stands for. The
// list and the file can drift apart: the element at the same position only when it holds
// the rule, else the nearest one that does (the lower one on a tie); nothing when none does.
std::optional<std::size_t> element_to_delete(const RuleDocument& document, std::size_t index,
                                             const Rule& rule) {
  std::optional<std::size_t> chosen;
  std::size_t best_distance = std::numeric_limits<std::size_t>::max();
  for (std::size_t i = 0; i < document.rule_count(); ++i) {
    const std::size_t distance = i > index ? i - index : index - i;
    if (distance >= best_distance) continue;
    if (document.rule_at(i) == rule) {
      chosen = i;
      best_distance = distance;
    }
  }
  return chosen;
}

// Where rule `index` of `list_before` is in a rule file that another writer changed, when
// `list_before` stood for the file's rules before the change. The rule is the k-th of its
// kind in the list; it is the k-th of its kind in the file when the file holds as many
// rules of that kind as the list did, and otherwise it cannot be told apart.
std::optional<std::size_t> element_in_changed_file(const RuleDocument& document,
                                                   const RuleSet& list_before, std::size_t index) {
  const Rule& rule = list_before.at(index);
  const auto before_it = list_before.begin() + static_cast<std::ptrdiff_t>(index);
  const auto k = static_cast<std::size_t>(std::count(list_before.begin(), before_it, rule));
  const auto in_list = static_cast<std::size_t>(std::count(list_before.begin(), list_before.end(), rule));
  std::vector<std::size_t> in_file;
  for (std::size_t i = 0; i < document.rule_count(); ++i) {
    if (document.rule_at(i) == rule) in_file.push_back(i);
  }
  if (in_file.size() != in_list) return std::nullopt;
  return in_file[k];
}

// The place among a document's rules (elements that are rules) of element `element`.
std::size_t rule_place(const RuleDocument& document, std::size_t element) {
  std::size_t place = 0;
  for (std::size_t i = 0; i < element; ++i) {
    if (document.rule_at(i)) ++place;
  }
  return place;
}

}  // namespace

bool RuleFileEditor::is_read_only(const std::string& path) {
  return is_read_only_file(resolve_link_target(path));
}

bool RuleFileEditor::changed_by_another(const std::string& path,
                                        const std::optional<std::string>& bytes) const {
  return known_file_ && known_file_->path == path && known_file_->bytes != bytes;
}

void RuleFileEditor::remember(const std::string& path, std::optional<std::string> bytes) {
  known_file_ = KnownFile{path, std::move(bytes)};
}

bool RuleFileEditor::holds_known_rules(const RuleSet& list) const {
  if (!known_file_) return false;
  // A file that held no valid rule file left the list empty.
  return list == rules_of_bytes(known_file_->bytes).value_or(RuleSet{});
}

void RuleFileEditor::write_file(const std::string& path, const std::string& bytes) {
  if (is_read_only(path)) throw RuleFileError::about(path, RuleFileReadOnly{});
  if (default_file_bytes_to_back_up_ && names_default_rule_file(path)) {
    try {
      back_up_file_bytes(kDefaultRuleFileName, *default_file_bytes_to_back_up_);
    } catch (const FileError& e) {
      throw RuleFileError::about(path, RuleFileBackupFailed{RuleFileBackupOf::broken_default_file,
                                                            e.failure()},
                                 e.what());
    }
    default_file_bytes_to_back_up_.reset();
  }
  // A link keeps naming the file it names: the new file replaces the link's target.
  replace_file_atomically(resolve_link_target(path), bytes);
}

bool RuleFileEditor::create_default_file() {
  if (!create_file_exclusively(kDefaultRuleFileName, kCreationForm)) return false;
  remember(kDefaultRuleFileName, std::string(kCreationForm));
  return true;
}

DefaultRuleFileLoad RuleFileEditor::load_default_file() {
  DefaultRuleFileLoad load;
  if (!path_exists(kDefaultRuleFileName)) {
    remember(kDefaultRuleFileName, std::nullopt);
    return load;
  }
  // Throws when the file cannot be read; the bytes are kept for a backup when they do not
  // load.
  std::string bytes = read_rule_file_bytes(kDefaultRuleFileName);
  try {
    load.rules = parse_rules(bytes, RuleFileStrictness::rule_objects);
  } catch (RuleFileError& e) {
    e.set_path(kDefaultRuleFileName);
    load.error = e;
    try {
      load.backup = absolute_text(back_up_file_bytes(kDefaultRuleFileName, bytes));
    } catch (const FileError& backup_error) {
      default_file_bytes_to_back_up_ = bytes;
      load.backup_error = backup_error;
    }
  }
  remember(kDefaultRuleFileName, std::move(bytes));
  return load;
}

RuleSet RuleFileEditor::open(const std::string& path) {
  std::string bytes = read_rule_file_bytes(path);
  RuleSet rules;
  try {
    rules = parse_rules(bytes, RuleFileStrictness::rule_objects);
  } catch (RuleFileError& e) {
    e.set_path(path);
    throw;
  }
  remember(path, std::move(bytes));
  return rules;
}

void RuleFileEditor::write_list(const std::string& path, const RuleSet& written,
                                RuleSaveOccasion occasion, const std::optional<std::string>& now,
                                bool backup_first, RuleSaveOutcome& outcome) {
  const std::string bytes = full_form(written);
  if (is_read_only(path)) {
    // A read-only file that already holds the list's rules loses nothing by staying as it
    // is: a save there (as every Convert makes) is no failure.
    if (!backup_first && occasion != RuleSaveOccasion::import && now &&
        rules_of_bytes(now) == std::optional<RuleSet>(written)) {
      remember(path, *now);
      return;
    }
    throw RuleFileError::about(path, RuleFileReadOnly{});  // before any backup
  }
  if (backup_first && now) {
    outcome.changed_backup = back_up(path, *now, RuleFileBackupOf::changed_file);
  } else if (occasion == RuleSaveOccasion::import && now && *now != bytes) {
    outcome.import_backup = back_up(path, *now, RuleFileBackupOf::imported_file);
  } else if (written.empty()) {
    outcome.emptied = keep_rules_before_emptying(path);
  }
  write_file(path, bytes);
  remember(path, bytes);
}

bool RuleFileEditor::take_in(const std::string& path, const std::optional<std::string>& now,
                             RuleSaveOutcome& outcome) {
  std::optional<RuleSet> rules = rules_of_bytes(now);
  if (!rules) return false;
  remember(path, now);
  outcome.kind = RuleSaveOutcome::Kind::taken_in;
  outcome.file_rules = std::move(*rules);
  return true;
}

RuleSaveOutcome RuleFileEditor::save(const std::string& path, const RuleSet& list,
                                     const RuleSet& written, RuleSaveOccasion occasion) {
  RuleSaveOutcome outcome;
  const RuleFileLock lock(path);
  std::optional<std::string> now;
  bool readable = true;
  try {
    now = bytes_now(path);
  } catch (const FileError&) {
    readable = false;  // nothing to compare with: the write says what is wrong
  }
  // A file another writer removed holds nothing that the write could lose.
  if (!readable || !changed_by_another(path, now) || !now) {
    write_list(path, written, occasion, readable ? now : std::nullopt, false, outcome);
    return outcome;
  }
  const std::optional<RuleSet> file_rules = rules_of_bytes(now);
  if (!file_rules) {
    write_list(path, written, occasion, now, true, outcome);  // no rules to take in: keep the file
  } else if (*file_rules == list) {
    remember(path, now);
    outcome.kind = RuleSaveOutcome::Kind::same_rules;
  } else if (holds_known_rules(list)) {
    take_in(path, now, outcome);
  } else {
    outcome.kind = RuleSaveOutcome::Kind::to_ask;
  }
  return outcome;
}

RuleSaveOutcome RuleFileEditor::save_answered(const std::string& path, const RuleSet& written,
                                              RuleSaveOccasion occasion, bool take_file_rules) {
  RuleSaveOutcome outcome;
  const RuleFileLock lock(path);
  const std::optional<std::string> now = bytes_now(path);
  if (take_file_rules && take_in(path, now, outcome)) return outcome;
  write_list(path, written, occasion, now, true, outcome);
  return outcome;
}

RuleAddOutcome RuleFileEditor::add_rule(const std::string& path, const Rule& rule,
                                        std::optional<std::size_t> element,
                                        const RuleSet& list_before) {
  RuleAddOutcome outcome;
  const RuleFileLock lock(path);
  LoadedRuleFile loaded = read_rule_file(path, RuleFileStrictness::rules_array);
  RuleDocument& document = loaded.document;
  // Another writer changed the file: a place in it taken from this window's list may now
  // hold another rule, so the rule goes to the end. The list takes the file's rules in
  // when it had no changes of its own; otherwise it stays as it is and the next save sees
  // the difference.
  const bool changed = changed_by_another(path, loaded.bytes);
  const bool in_step = !changed || holds_known_rules(list_before);
  outcome.already_there = document.holds_exactly(rule);
  std::optional<std::string> written;
  if (!outcome.already_there) {
    if (element && !changed) {
      document.insert_rule(*element, rule);
    } else {
      document.append_rule(rule);
    }
    written = add_merge_form(document);
    write_file(path, *written);
  }
  if (!in_step) return outcome;
  remember(path, written ? *written : loaded.bytes);
  if (changed) outcome.taken_in = document.rules();
  return outcome;
}

RuleDeleteOutcome RuleFileEditor::delete_rule(const std::string& path, std::size_t index,
                                              const RuleSet& list_before) {
  RuleDeleteOutcome outcome;
  const RuleFileLock lock(path);
  LoadedRuleFile loaded = read_rule_file(path, RuleFileStrictness::rules_array);
  RuleDocument& document = loaded.document;
  const auto erase = [&](std::size_t element) {
    document.erase_rule(element);
    const std::string written = delete_form(document);
    write_file(path, written);
    remember(path, written);
    outcome.element = element;
  };
  if (!changed_by_another(path, loaded.bytes)) {
    if (const std::optional<std::size_t> element =
            element_to_delete(document, index, list_before.at(index))) {
      erase(*element);
    }
    return outcome;
  }
  // Another writer changed the file: the rule's position says nothing about it any more,
  // and only a list that was in step with the file can say which rule it was.
  if (!holds_known_rules(list_before)) throw RuleFileError::about(path, RuleFileChanged{});
  if (const std::optional<std::size_t> element =
          element_in_changed_file(document, list_before, index)) {
    outcome.row = rule_place(document, *element);
    erase(*element);
  } else {
    remember(path, loaded.bytes);
  }
  outcome.taken_in = document.rules();
  return outcome;
}

RuleRewriteOutcome RuleFileEditor::rewrite_rules(const std::string& path, const RuleSet& list,
                                                 const RuleSet& list_before) {
  RuleRewriteOutcome outcome;
  const RuleFileLock lock(path);
  LoadedRuleFile loaded = read_rule_file(path, RuleFileStrictness::rules_array);
  RuleDocument& document = loaded.document;
  if (changed_by_another(path, loaded.bytes)) {
    // The positions of this window's list say nothing about the changed file.
    if (!holds_known_rules(list_before)) throw RuleFileError::about(path, RuleFileChanged{});
    remember(path, loaded.bytes);
    outcome.taken_in = document.rules();
    return outcome;
  }
  for (std::size_t i = document.rule_count(); i > 0; --i) document.erase_rule(i - 1);
  for (const Rule& rule : list) document.append_rule(rule);
  const std::string written = add_merge_form(document);
  write_file(path, written);
  remember(path, written);
  return outcome;
}

void RuleFileEditor::write_copy(const std::string& path, const RuleSet& rules) {
  const RuleFileLock lock(path);
  const std::optional<RuleSheetFormat> sheet = rule_sheet_format_of(path);
  write_file(path, sheet ? rule_sheet_form(rules, *sheet) : full_form(rules));
}

void RuleFileEditor::write_import_record(const std::string& path) {
  replace_file_atomically(kLastImportRecordFile, last_import_record_form(path));
}

}  // namespace quillmere
