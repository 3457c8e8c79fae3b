// Replacement templates of pattern rules.
#include "engine/substitution_template.h"

#include "engine/pattern_replace.h"

namespace quillmere {

namespace {

constexpr std::string_view kCounter = "{counter}";
constexpr std::string_view kCounterChinese = "{countzhcn}";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void add_literal(ParsedTemplate& pieces, std::string_view text) {
  if (text.empty()) return;
  if (pieces.empty() || pieces.back().kind != TemplatePiece::Kind::literal)
    pieces.push_back({TemplatePiece::Kind::literal, {}, 0});
  pieces.back().text.append(text);
}

void add_group(ParsedTemplate& pieces, int group, int capture_count) {
  if (group > capture_count)
    throw PatternError(FailureKind::template_missing_group, {}, {}, group);
  pieces.push_back({TemplatePiece::Kind::group, {}, group});
}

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

}  // namespace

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
    if (slash + 1 == text.size()) throw PatternError(FailureKind::template_lone_backslash);
    const char c = text[slash + 1];
    i = slash + 2;
    if (c >= '1' && c <= '9') {
      int group = c - '0';
      if (i < text.size() && is_digit(text[i])) group = group * 10 + (text[i++] - '0');
      add_group(pieces, group, capture_count);
    } else if (c == 'g') {
      const size_t close = text.find('>', i);
      if (i >= text.size() || text[i] != '<' || close == std::string_view::npos)
        throw PatternError(FailureKind::template_g_without_brackets);
      const std::string_view name = text.substr(i + 1, close - i - 1);
      i = close + 1;
      if (name.empty()) throw PatternError(FailureKind::template_g_empty);
      int group = -1;
      if (name.find_first_not_of("0123456789") == std::string_view::npos) {
        group = name.size() > 9 ? capture_count + 1 : std::stoi(std::string(name));
      } else {
        group = group_number(name);
        if (group < 0) throw PatternError(FailureKind::template_missing_group_name, std::string(name));
      }
      add_group(pieces, group, capture_count);
    } else if (const char value = escape_value(c)) {
      add_literal(pieces, std::string_view(&value, 1));
    } else if (is_ascii_letter(c)) {
      throw PatternError(FailureKind::template_bad_escape, std::string(1, c));
    } else {
      add_literal(pieces, text.substr(slash, 2));
    }
  }
  return pieces;
}

ParsedTemplate parse_numbering_template(std::string_view text) {
  ParsedTemplate pieces;
  size_t i = 0;
  while (i < text.size()) {
    const size_t brace = text.find('{', i);
    if (brace == std::string_view::npos) {
      add_literal(pieces, text.substr(i));
      break;
    }
    add_literal(pieces, text.substr(i, brace - i));
    const std::string_view rest = text.substr(brace);
    if (rest.starts_with(kCounter)) {
      pieces.push_back({TemplatePiece::Kind::counter, {}, 0});
      i = brace + kCounter.size();
    } else if (rest.starts_with(kCounterChinese)) {
      pieces.push_back({TemplatePiece::Kind::counter_chinese, {}, 0});
      i = brace + kCounterChinese.size();
    } else {
      add_literal(pieces, "{");
      i = brace + 1;
    }
  }
  return pieces;
}

}  // namespace quillmere
