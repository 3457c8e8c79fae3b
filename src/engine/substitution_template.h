// Replacement templates of pattern rules: group references and escapes, or numbering.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// One piece of a parsed template: literal text, or a group (0 = the whole match), or,
// in a numbering template, a counter in decimal digits or in Chinese numerals.
struct TemplatePiece {
  enum class Kind { literal, group, counter, counter_chinese };
  Kind kind = Kind::literal;
  std::string text;  // literal; for a counter, its placeholder as written
  int group = 0;     // group
  // A counter shows start on the first match and steps once per match; a decimal one is
  // zero-padded to `width` digits (0: no padding).
  long long start = 1;
  long long step = 1;
  int width = 0;
};

using ParsedTemplate = std::vector<TemplatePiece>;

// Looks a group name up; returns its number or -1 when the pattern has no such name.
using GroupNameLookup = std::function<int(std::string_view name)>;

// \1..\99, \g<number>, \g<name>, \n \t \r \f \v \a \b \\; a backslash before another ASCII
// letter, a lone trailing backslash and a reference to a group the pattern does not have
// are errors (FailureError). A backslash before any other character stays as written.
ParsedTemplate parse_substitution_template(std::string_view text, int capture_count,
                                           const GroupNameLookup& group_number);

// True when the text holds a numbering placeholder, well-formed or not: "{counter}",
// "{countzhcn}", or "{counter:" or "{countzhcn:" with a "}" somewhere after it.
bool holds_numbering_placeholder(std::string_view text);

// Every placeholder becomes a counter piece; everything else is literal. "{counter}" and
// "{countzhcn}" count 1, 2, 3 …; "{counter:START}", "{counter:START,STEP}",
// "{counter:START,STEP,WIDTH}", "{countzhcn:START}" and "{countzhcn:START,STEP}" count
// from START by STEP (integers within 64 bits: an optional minus sign and ASCII digits),
// WIDTH 1 to 20. A placeholder's arguments run to the first "}" after its colon; one
// without a "}" is literal text, one whose arguments do not fit these forms is an error
// (FailureError, TemplateBadPlaceholder, naming it).
ParsedTemplate parse_numbering_template(std::string_view text);

}  // namespace quillmere
