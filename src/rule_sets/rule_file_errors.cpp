// What goes wrong reading and writing rule files: the technical descriptions.
#include "rule_sets/rule_file_errors.h"

namespace quillmere {

namespace {

// Turns each rule-file problem into a short English technical text and builds RuleFileError from
// it. The constructor visits the problem variant, which picks the technical overload for the
// alternative it holds, and appends ": " and the detail when one is given. about() then attaches
// the path, which stays out of what(). Places are printed by their byte offset alone, without line
// or column.
std::string at_text(const RuleFilePlace& at) {
  return " at byte offset " + std::to_string(at.byte_offset);
}

std::string technical(const RuleFileUnreadable&) {
  return "rule file unreadable";
}

std::string technical(const RuleFileNotUtf8& p) {
  return "rule file not UTF-8" + at_text(p.at);
}

std::string technical(const RuleFileTooDeeplyNested& p) {
  return "rule file nested deeper than " + std::to_string(p.limit) + " levels" + at_text(p.at);
}

std::string technical(const RuleFileNotJson& p) {
  // number_too_large carries no place, so nothing follows the words then.
  return "rule file not JSON" + (p.at ? at_text(*p.at) : std::string());
}

std::string technical(const RuleFileWrongShape&) {
  return "JSON without the shape of a rule file";
}

std::string technical(const RuleFileBadMember& p) {
  // rule_index counts from 0 but the text counts from 1: element 2 with member "mode" reads "rule
  // 3 with a "mode" of a wrong type or value".
  return "rule " + std::to_string(p.rule_index + 1) + " with a \"" + p.member + "\" of a wrong " +
         (p.delete_with_replace ? "replace text" : "type or value");
}

std::string technical(const RuleSheetNotText&) {
  return "spreadsheet neither UTF-8 nor GBK";
}

std::string technical(const RuleSheetBadCell& p) {
  return "spreadsheet cell at row " + std::to_string(p.row) + ", column " +
         std::to_string(p.column) + " not readable";
}

std::string technical(const RuleTextNotUtf8& p) {
  return "text to write not UTF-8 at byte offset " + std::to_string(p.byte_offset);
}

std::string technical(const RuleFileReadOnly&) { return "read-only rule file"; }

std::string technical(const RuleFileChanged&) { return "rule file changed by another writer"; }

std::string technical(const RuleFileBackupFailed& p) {
  // The cause's own description follows, as technical_text gives it.
  return "backup failed: " + technical_text(p.cause);
}

}  // namespace

RuleFileError RuleFileError::about(std::string path, RuleFileProblem problem,
                                   const std::string& detail) {
  // The path is set after construction, so what() never contains it.
  RuleFileError error(std::move(problem), detail);
  error.set_path(std::move(path));
  return error;
}

// what() is fixed here: RuleFileNotUtf8 at byte 7 with detail "x" gives "rule file not UTF-8 at
// byte offset 7: x"; an empty detail adds nothing.
RuleFileError::RuleFileError(RuleFileProblem problem, const std::string& detail)
    : std::runtime_error(std::visit([](const auto& p) { return technical(p); }, problem) +
                         (detail.empty() ? std::string() : ": " + detail)),
      problem_(std::move(problem)) {}

}  // namespace quillmere
