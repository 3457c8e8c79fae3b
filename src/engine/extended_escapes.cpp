// Extended texts: literal texts with backslash escapes.
#include "engine/extended_escapes.h"

#include "engine/failure.h"
#include "text/line_breaks.h"
#include "text/utf8_encode.h"

namespace quillmere {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Throws the escape text as written, so the failure can quote it back.
[[noreturn]] void invalid(std::string_view escape) {
  throw FailureError(InvalidExtendedEscape{std::string(escape)});
}

// The code point of `digits` hex digits after the backslash and its letter at `at`.
char32_t hex_escape(std::string_view text, size_t at, size_t digits) {
  char32_t value = 0;
  for (size_t i = 0; i < digits; ++i) {
    // A digit past the end of text counts as not hex, so a cut-off escape fails like a bad one.
    const int digit = at + 2 + i < text.size() ? hex_value(text[at + 2 + i]) : -1;
    // Quotes the escape up to and including the bad digit, clipped at the end of the text. For
    // example, "\x4g" is quoted whole, and "\x4" at the end of the text is quoted as "\x4".
    if (digit < 0) invalid(text.substr(at, std::min(text.size() - at, 2 + i + 1)));
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

}  // namespace

std::string expand_extended_escapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t slash = text.find('\\', i);
    if (slash == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, slash - i));
    // A lone backslash at the very end has no letter to escape.
    if (slash + 1 == text.size()) invalid("\\");
    const char c = text[slash + 1];
    // i moves past the backslash and its letter here; the hex case moves it further, past its
    // digits.
    i = slash + 2;
    switch (c) {
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case '0':
        out.push_back('\0');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case 'x':
      case 'u': {
        const size_t digits = c == 'x' ? 2 : 4;
        const char32_t cp = hex_escape(text, slash, digits);
        if (cp >= 0xD800 && cp <= 0xDFFF) invalid(text.substr(slash, 2 + digits));
        unsigned char bytes[4];
        // encode_utf8 returns how many of the four bytes it wrote.
        out.append(reinterpret_cast<const char*>(bytes), encode_utf8(cp, bytes));
        i = slash + 2 + digits;
        break;
      }
      default: {
        // The escape as written: the backslash and the whole character after it.
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(c);
        // The length of the UTF-8 character from its lead byte, so the message quotes the whole
        // character. For example, "\é" (C3 A9) is quoted as 3 bytes.
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        invalid(text.substr(slash, std::min(text.size() - slash, 1 + length)));
      }
    }
  }
  // Unifying after expansion makes an escaped "\r\n" end up as a single LF, the same as a CR LF in
  // a file.
  unify_line_breaks(out);
  return out;
}

}  // namespace quillmere
