// Replacement templates of pattern rules.
#include "engine/substitution_template.h"

#include <charconv>
#include <optional>
#include <utility>

#include "engine/pattern_replace.h"

namespace quillmere {

namespace {

// The plain forms match only with no arguments; the forms ending in a colon take arguments up to
// the next "}".
constexpr std::string_view kCounter = "{counter}";
constexpr std::string_view kCounterChinese = "{countzhcn}";
constexpr std::string_view kCounterFrom = "{counter:";
constexpr std::string_view kCounterChineseFrom = "{countzhcn:";
// The widest zero-padded width read_width accepts; widths run from 1 to this.
constexpr int kWidestCounter = 20;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Consecutive literal text is merged into one piece, so "a\tb" yields a single literal of three
// bytes; empty text adds nothing.
void add_literal(ParsedTemplate& pieces, std::string_view text) {
  if (text.empty()) return;
  if (pieces.empty() || pieces.back().kind != TemplatePiece::Kind::literal)
    pieces.push_back({TemplatePiece::Kind::literal, {}, 0});
  pieces.back().text.append(text);
}

// A group above the pattern's capture count fails the rule; group 0, reachable only through \g<0>,
// passes.
void add_group(ParsedTemplate& pieces, int group, int capture_count) {
  if (group > capture_count)
    throw FailureError(TemplateMissingGroup{group});
  pieces.push_back({TemplatePiece::Kind::group, {}, group});
}

// Zero means the letter is not one of these escapes; the caller relies on that, so none of them
// can yield a NUL byte.
char escape_value(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case '\\':
      return '\\';
    default:
      return 0;
  }
}

// A numbering placeholder at the start of `rest` (which starts with "{"): its piece, whose
// text is the placeholder as written, with the arguments still unread; nothing when `rest`
// starts with none.
struct Placeholder {
  TemplatePiece piece;
  std::string_view arguments;  // between the colon and the "}"; empty for the plain forms
  bool has_arguments = false;
};

// The piece's text is the placeholder as written, so its size is how far the caller skips:
// "{counter:5,2}x" gives arguments "5,2" and a text of 13 bytes.
std::optional<Placeholder> placeholder_at(std::string_view rest) {
  using Kind = TemplatePiece::Kind;
  for (const auto& [plain, kind] :
       {std::pair{kCounter, Kind::counter}, std::pair{kCounterChinese, Kind::counter_chinese}}) {
    if (rest.starts_with(plain)) return Placeholder{{kind, std::string(plain)}, {}, false};
  }
  for (const auto& [from, kind] : {std::pair{kCounterFrom, Kind::counter},
                                   std::pair{kCounterChineseFrom, Kind::counter_chinese}}) {
    if (!rest.starts_with(from)) continue;
    const size_t close = rest.find('}', from.size());
    // With no "}" after "{counter:", the caller writes the "{" literally and looks again one byte
    // later.
    if (close == std::string_view::npos) return std::nullopt;  // unclosed: literal
    return Placeholder{{kind, std::string(rest.substr(0, close + 1))},
                       rest.substr(from.size(), close - from.size()),
                       true};
  }
  return std::nullopt;
}

// An optional minus sign and ASCII digits, within 64 bits.
bool read_integer(std::string_view text, long long& value) {
  // from_chars takes a leading minus but no plus or spaces; the end check rejects trailing text,
  // and values beyond 64 bits fail with result_out_of_range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool read_width(std::string_view text, int& width) {
  // The leading-digit check turns away a minus sign, which from_chars would otherwise read for an
  // int.
  if (text.empty() || !is_digit(text.front())) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
  return error == std::errc() && end == text.data() + text.size() && width >= 1 &&
         width <= kWidestCounter;
}

// START[,STEP[,WIDTH]] into the piece (WIDTH for decimal counters only).
bool read_arguments(std::string_view arguments, TemplatePiece& piece) {
  std::string_view fields[3];
  size_t count = 0;
  // The count check comes before each field is stored, so "1,2,3,4" fails on its fourth field; an
  // empty argument list gives one empty field, which read_integer rejects.
  for (size_t from = 0;;) {
    const size_t comma = arguments.find(',', from);
    if (count == std::size(fields)) return false;
    fields[count++] = arguments.substr(from, comma - from);
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  // The Chinese counter takes at most START,STEP, so a width makes it fail; fields not given keep
  // the piece's own values.
  const size_t most = piece.kind == TemplatePiece::Kind::counter ? 3 : 2;
  if (count > most || !read_integer(fields[0], piece.start)) return false;
  if (count >= 2 && !read_integer(fields[1], piece.step)) return false;
  if (count == 3 && !read_width(fields[2], piece.width)) return false;
  return true;
}

}  // namespace

// Text is copied literally from one backslash to the next, and each escape is turned into a group
// piece, a literal byte or a failure.
ParsedTemplate parse_substitution_template(std::string_view text, int capture_count,
                                           const GroupNameLookup& group_number) {
  ParsedTemplate pieces;
  size_t i = 0;
  while (i < text.size()) {
    const size_t slash = text.find('\\', i);
    if (slash == std::string_view::npos) {
      add_literal(pieces, text.substr(i));
      break;
    }
    add_literal(pieces, text.substr(i, slash - i));
    if (slash + 1 == text.size()) throw FailureError(TemplateSyntaxError{TemplateSyntax::lone_backslash});
    const char c = text[slash + 1];
    i = slash + 2;
    if (c >= '1' && c <= '9') {
      int group = c - '0';
      // A group number takes at most two digits: "\123" is group 12 followed by a literal "3".
      if (i < text.size() && is_digit(text[i])) group = group * 10 + (text[i++] - '0');
      add_group(pieces, group, capture_count);
    } else if (c == 'g') {
      const size_t close = text.find('>', i);
      if (i >= text.size() || text[i] != '<' || close == std::string_view::npos)
        throw FailureError(TemplateSyntaxError{TemplateSyntax::g_without_brackets});
      const std::string_view name = text.substr(i + 1, close - i - 1);
      i = close + 1;
      if (name.empty()) throw FailureError(TemplateSyntaxError{TemplateSyntax::g_empty});
      int group = -1;
      if (name.find_first_not_of("0123456789") == std::string_view::npos) {
        // Names of more than nine digits are counted as past the last group, leading zeros
        // included, so they fail in add_group and std::stoi never overflows.
        group = name.size() > 9 ? capture_count + 1 : std::stoi(std::string(name));
      } else {
        group = group_number(name);
        if (group < 0) throw FailureError(TemplateMissingGroupName{std::string(name)});
      }
      add_group(pieces, group, capture_count);
    } else if (const char value = escape_value(c)) {
      add_literal(pieces, std::string_view(&value, 1));
    } else if (is_ascii_letter(c)) {
      throw FailureError(TemplateBadEscape{std::string(1, c)});
    } else {
      add_literal(pieces, text.substr(slash, 2));
    }
  }
  return pieces;
}

ParsedTemplate parse_numbering_template(std::string_view text) {
  ParsedTemplate pieces;
  // Every placeholder ends in "}": past the last one the text is literal, which also keeps
  // a long run of unclosed "{counter:" from being searched to its end again and again.
  const size_t last_close = text.rfind('}');
  size_t i = 0;
  while (i < text.size()) {
    const size_t brace = text.find('{', i);
    if (brace == std::string_view::npos || last_close == std::string_view::npos ||
        brace > last_close) {
      add_literal(pieces, text.substr(i));
      break;
    }
    add_literal(pieces, text.substr(i, brace - i));
    std::optional<Placeholder> found = placeholder_at(text.substr(brace));
    if (!found) {
      // Only the "{" is written, so a "{" right after it, as in "{{counter}", is still tried as
      // the start of a placeholder.
      add_literal(pieces, "{");
      i = brace + 1;
      continue;
    }
    if (found->has_arguments && !read_arguments(found->arguments, found->piece))
      throw FailureError(TemplateBadPlaceholder{found->piece.text});
    i = brace + found->piece.text.size();
    pieces.push_back(std::move(found->piece));
  }
  return pieces;
}

bool holds_numbering_placeholder(std::string_view text) {
  const size_t last_close = text.rfind('}');
  if (last_close == std::string_view::npos) return false;
  // Only a "{" before the last "}" can start a placeholder; an argument form counts here even when
  // its arguments would not parse. The loop ends once find returns npos, which exceeds last_close.
  for (size_t brace = text.find('{'); brace < last_close; brace = text.find('{', brace + 1)) {
    if (placeholder_at(text.substr(brace))) return true;
  }
  return false;
}

}  // namespace quillmere
