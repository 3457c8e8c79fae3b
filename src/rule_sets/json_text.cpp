// Writing JSON text for rule files and the record: strings in two escapings, the layout.
#include "rule_sets/json_text.h"

#include <cstdio>
#include <optional>

#include "rule_sets/rule_file_errors.h"
#include "text/utf8_decode.h"

namespace quillmere {

namespace {

void append_u_escape(std::string& out, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", value & 0xFFFFu);
  out += buffer;
}

bool append_short_escape(std::string& out, char32_t c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return true;
    case '\\':
      out += "\\\\";
      return true;
    case '\b':
      out += "\\b";
      return true;
    case '\f':
      out += "\\f";
      return true;
    case '\n':
      out += "\\n";
      return true;
    case '\r':
      out += "\\r";
      return true;
    case '\t':
      out += "\\t";
      return true;
    default:
      return false;
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view text, JsonEscaping escaping) {
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8CodePoint> cp = decode_utf8_at(text, at);
    if (!cp) throw RuleFileError(RuleTextNotUtf8{at});
    const char32_t c = cp->value;
    // The quote and the backslash take their short escapes in both escapings.
    if (c == '"' || c == '\\') {
      append_short_escape(out, c);
    } else if (c >= 0x20 && c <= 0x7E) {
      out += static_cast<char>(c);
    } else if (escaping == JsonEscaping::minimal) {
      // In minimal escaping, DEL and every non-ASCII character are copied as their original UTF-8
      // bytes.
      if (c >= 0x20) {
        out.append(text.substr(at, cp->length));
      } else if (!append_short_escape(out, c)) {
        append_u_escape(out, c);
      }
    } else if (c < 0x20 && append_short_escape(out, c)) {
      // LF, CR, TAB, BS and FF keep their short escapes in both escapings.
    } else if (c < 0x10000) {
      append_u_escape(out, c);
    } else {
      const char32_t offset = c - 0x10000;
      append_u_escape(out, 0xD800 + (offset >> 10));
      append_u_escape(out, 0xDC00 + (offset & 0x3FF));
    }
    at += cp->length;
  }
  out += '"';
}

// Depth 2 gives CR LF followed by 8 spaces.
void append_json_new_line(std::string& out, int depth) {
  out += kJsonLineBreak;
  out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

}  // namespace quillmere
