// A rule file of plain find and replace rules read in one pass over its bytes, with no
// document in between: a glossary of a million rules costs its rules and nothing more.
#include "rule_sets/plain_rule_form.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "text/utf8_bom.h"
#include "text/utf8_check.h"

namespace quillmere {

namespace {

// The bytes that stand for themselves inside a JSON string: all but the quote, the
// backslash and the control characters.
constexpr auto kTextByte = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 256; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

// A cursor over strict UTF-8 JSON text that gives up (returns false) at the first thing
// outside the plain form; it never says why, the full reader does.
class PlainFormReader {
 public:
  explicit PlainFormReader(std::string_view text) : text_(text) {}

  bool at_end() {
    skip_space();
    return at_ == text_.size();
  }

  // The next byte past white space is `c`, taken.
  bool take(char c) {
    skip_space();
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  // The next byte past white space is `c` (left in place).
  bool sees(char c) {
    skip_space();
    return at_ < text_.size() && text_[at_] == c;
  }

  // A JSON string past white space, its value appended to `out`.
  bool string(std::string& out) {
    if (!take('"')) return false;
    for (;;) {
      const std::size_t from = at_;
      while (at_ < text_.size() && kTextByte[static_cast<unsigned char>(text_[at_])]) ++at_;
      out.append(text_, from, at_ - from);
      if (at_ == text_.size()) return false;
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c != '\\') return false;  // a control character
      if (!escape(out)) return false;
    }
  }

 private:
  void skip_space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }

  // The four hex digits of a \u escape.
  bool hex4(std::uint32_t& value) {
    if (text_.size() - at_ < 4) return false;
    value = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // What follows a backslash, appended to `out`.
  bool escape(std::string& out) {
    if (at_ == text_.size()) return false;
    const char c = text_[at_++];
    // The escapes of one character each, and the characters they stand for.
    constexpr std::string_view kEscapes = "\"\\/bfnrt";
    constexpr std::string_view kMeant = "\"\\/\b\f\n\r\t";
    if (const std::size_t k = kEscapes.find(c); k != std::string_view::npos) {
      out += kMeant[k];
      return true;
    }
    if (c != 'u') return false;
    std::uint32_t code = 0;
    if (!hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // the second half alone
    if (code >= 0xD800 && code <= 0xDBFF) {              // the first half: the second follows
      std::uint32_t low = 0;
      if (text_.substr(at_, 2) != "\\u") return false;
      at_ += 2;
      if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, code);
    return true;
  }

  static void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// One element of the "rules" array: {"find": ..., "replace": ...} or the other way round.
bool read_rule(PlainFormReader& reader, std::string& name, Rule& rule) {
  if (!reader.take('{')) return false;
  bool has_find = false;
  bool has_replace = false;
  for (int member = 0; member < 2; ++member) {
    if (member == 1 && !reader.take(',')) return false;
    name.clear();
    if (!reader.string(name) || !reader.take(':')) return false;
    if (name == "find" && !has_find) {
      has_find = true;
      if (!reader.string(rule.find)) return false;
    } else if (name == "replace" && !has_replace) {
      has_replace = true;
      if (!reader.string(rule.replace)) return false;
    } else {
      return false;
    }
  }
  return reader.take('}');
}

}  // namespace

std::optional<RuleSet> read_plain_rule_form(std::string_view bytes) {
  bytes = skip_utf8_bom(bytes);
  if (!is_strict_utf8(bytes)) return std::nullopt;
  PlainFormReader reader(bytes);
  std::string name;
  if (!reader.take('{') || !reader.string(name) || name != "rules" || !reader.take(':') ||
      !reader.take('['))
    return std::nullopt;
  RuleSet rules;
  // Each rule opens a brace and takes at least {"find":"","replace":""}: room for all of
  // them at once (a brace in a text only makes the room larger, never past that bound).
  constexpr std::size_t kShortestRule = 25;
  rules.reserve(std::min(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '{')),
                         bytes.size() / kShortestRule + 1));
  if (!reader.sees(']')) {
    do {
      Rule rule;
      if (!read_rule(reader, name, rule)) return std::nullopt;
      rules.push_back(std::move(rule));
    } while (reader.take(','));
  }
  if (!reader.take(']') || !reader.take('}') || !reader.at_end()) return std::nullopt;
  return rules;
}

RuleSet parse_rules(std::string_view bytes, RuleFileStrictness strictness) {
  if (std::optional<RuleSet> plain = read_plain_rule_form(bytes)) return std::move(*plain);
  return parse_rule_file(bytes, strictness).rules();
}

}  // namespace quillmere
