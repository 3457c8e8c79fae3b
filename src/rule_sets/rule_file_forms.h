// The byte forms in which rule files and the last-import record are written.
//
// Every form is UTF-8 without a byte-order mark; lines are separated by CR LF and there is
// no line break after the last line. Indented forms use 4 spaces per level, ": " between a
// member name and its value, and write an empty array as [] and an empty object as {}.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/rule.h"

namespace quillmere {

// Thrown when a text to be written is not valid UTF-8 (nothing is written then).
class RuleFormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file written when the default rule file is missing: {"rules": []} (13 bytes).
inline constexpr std::string_view kCreationForm = "{\"rules\": []}";

// Full form: {"rules": [...]} with one {"find", "replace"} object per rule, in order.
// Characters outside ASCII are written as themselves; the quotation mark and the backslash
// are escaped by a backslash; LF, CR, TAB, BS and FF as \n \r \t \b \f; other control
// characters as \u00xx (lower-case hex). DEL is written as itself.
std::string full_form(const RuleSet& rules);

// Add-merge form: the document as read (every member, in its order) in the layout and
// escaping of the full form. The caller appends the new rule to "rules" first.
std::string add_merge_form(const nlohmann::ordered_json& document);

// Delete form: the document as read (minus the deleted rule) in the layout of the full
// form, but every character outside printable ASCII (U+0020..U+007E) is written as \uxxxx
// with lower-case hex digits: control characters (LF becomes \u000a), DEL (\u007f) and
// everything above; characters above U+FFFF as a surrogate pair of such escapes. The
// quotation mark and the backslash are escaped by a backslash.
std::string delete_form(const nlohmann::ordered_json& document);

// Last-import record: {"last_imported_rule_file": PATH} on one line, PATH escaped as in
// the delete form (backslashes doubled, everything outside printable ASCII as \uxxxx).
std::string last_import_record_form(std::string_view path);

}  // namespace quillmere
