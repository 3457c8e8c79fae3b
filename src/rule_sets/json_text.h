// Writing JSON text for rule files and the record: strings in two escapings, the layout.
//
// Every written form is UTF-8 without a byte-order mark; lines are separated by CR LF and
// indented forms use 4 spaces per level.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

enum class JsonEscaping {
  // Characters outside ASCII as themselves; the quotation mark and the backslash escaped by
  // a backslash; LF, CR, TAB, BS and FF as \n \r \t \b \f; other control characters as
  // \u00xx (lower-case hex). DEL is written as itself.
  minimal,
  // As minimal, but every other character outside printable ASCII (U+0020..U+007E) as
  // \uxxxx with lower-case hex digits: control characters without a short escape, DEL
  // (\u007f) and everything above; characters above U+FFFF as a surrogate pair.
  printable_ascii,
};

inline constexpr std::string_view kJsonLineBreak = "\r\n";

// Appends `text` as a JSON string, quotation marks included. Throws RuleFileError
// (RuleTextNotUtf8) when the text is not valid UTF-8 (then `out` may hold part of it).
void append_json_string(std::string& out, std::string_view text, JsonEscaping escaping);

// Appends a line break and the indentation of nesting depth `depth`.
void append_json_new_line(std::string& out, int depth);

}  // namespace quillmere
