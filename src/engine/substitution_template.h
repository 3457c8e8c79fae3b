// Replacement templates of pattern rules: group references and escapes, or numbering.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// One piece of a parsed template: literal text, or a group (0 = the whole match), or,
// in a numbering template, the match number in one of its two forms.
struct TemplatePiece {
  enum class Kind { literal, group, counter, counter_chinese };
  Kind kind = Kind::literal;
  std::string text;  // literal
  int group = 0;     // group
};

using ParsedTemplate = std::vector<TemplatePiece>;

// Looks a group name up; returns its number or -1 when the pattern has no such name.
using GroupNameLookup = std::function<int(std::string_view name)>;

// \1..\99, \g<number>, \g<name>, \n \t \r \f \v \a \b \\; a backslash before another ASCII
// letter, a lone trailing backslash and a reference to a group the pattern does not have
// are errors (PatternError). A backslash before any other character stays as written.
ParsedTemplate parse_substitution_template(std::string_view text, int capture_count,
                                           const GroupNameLookup& group_number);

// Every "{counter}" and "{countzhcn}" becomes a number piece; everything else is literal.
ParsedTemplate parse_numbering_template(std::string_view text);

}  // namespace quillmere
