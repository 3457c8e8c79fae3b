// The byte forms in which rule files and the last-import record are written.
//
// Every form is UTF-8 without a byte-order mark; lines are separated by CR LF and there is
// no line break after the last line. Indented forms are laid out as
// RuleDocument::indented_text describes. Each writer throws RuleFileError (RuleTextNotUtf8)
// when a text is not valid UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "engine/rule.h"
#include "rule_sets/rule_document.h"
#include "rule_sets/rule_file_errors.h"

namespace quillmere {

// The file written when the default rule file is missing: {"rules": []} (13 bytes).
inline constexpr std::string_view kCreationForm = "{\"rules\": []}";

// Full form: {"rules": [...]} with one {"find", "replace"} object per rule, in order, in
// the minimal escaping (see JsonEscaping).
std::string full_form(const RuleSet& rules);

// Add-merge form: the document as read (the caller appends the new rule first) in the
// layout and escaping of the full form.
std::string add_merge_form(const RuleDocument& document);

// Delete form: the document as read (minus the deleted rule) in the layout of the full
// form, escaped to printable ASCII (see JsonEscaping): LF becomes \n, DEL \u007f,
// "中" \u4e2d, characters above U+FFFF a surrogate pair of such escapes.
std::string delete_form(const RuleDocument& document);

// Last-import record: {"last_imported_rule_file": PATH} on one line, PATH escaped as in
// the delete form (backslashes doubled, everything outside printable ASCII as \uxxxx).
std::string last_import_record_form(std::string_view path);

}  // namespace quillmere
