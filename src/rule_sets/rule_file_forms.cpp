// The byte forms of rule files and of the last-import record.
#include "rule_sets/rule_file_forms.h"

#include <cstdio>

#include "text/utf8_decode.h"

namespace quillmere {

namespace {

using nlohmann::ordered_json;

// Serializes an ordered JSON document into the rule files' indented byte forms. Each non-empty
// object or array puts every member or element on its own line, indented four spaces per depth,
// with lines joined by CR LF and no break after the closing bracket. Strings are decoded one UTF-8
// code point at a time, and the two escapings differ only for characters outside printable ASCII.
// full_form builds its document from the rules, while the add-merge and delete forms serialize the
// document handed in. The last-import record is a single line in which only the path is escaped.
constexpr std::string_view kLineBreak = "\r\n";

enum class Escaping {
  // Characters outside ASCII as themselves; controls escaped as JSON requires.
  json_minimal,
  // Everything else outside printable ASCII as \uxxxx (the five short escapes stay).
  printable_ascii_only,
};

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

void append_string(std::string& out, std::string_view text, Escaping escaping) {
  out += '"';
  // at advances by each code point's byte length, so it always sits at the start of a code point.
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8CodePoint> cp = decode_utf8_at(text, at);
    if (!cp) {
      // The exception names the offending byte counted from 1, so a bad byte at index 4 is
      // reported as 5.
      throw RuleFormError("文本不是有效的 UTF-8（第 " + std::to_string(at + 1) + " 字节）");
    }
    const char32_t c = cp->value;
    // Quote and backslash fall inside 0x20–0x7E, so they must be escaped before the printable
    // branch copies them as they are.
    if (c == '"' || c == '\\') {
      append_short_escape(out, c);
    } else if (c >= 0x20 && c <= 0x7E) {
      out += static_cast<char>(c);
    } else if (escaping == Escaping::json_minimal) {
      if (c >= 0x20) {
        out.append(text.substr(at, cp->length));
      } else if (!append_short_escape(out, c)) {
        append_u_escape(out, c);
      }
    } else if (c < 0x20 && append_short_escape(out, c)) {
      // LF, CR, TAB, BS and FF keep their short escapes, as in the full form.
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

void append_indent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

void append_value(std::string& out, const ordered_json& value, int depth, Escaping escaping) {
  if (value.is_object()) {
    // Empty containers are written inline, with no line breaks inside.
    if (value.empty()) {
      out += "{}";
      return;
    }
    out += '{';
    // Counting down puts a comma after every member but the last.
    std::size_t left = value.size();
    for (const auto& member : value.items()) {
      out += kLineBreak;
      append_indent(out, depth + 1);
      append_string(out, member.key(), escaping);
      out += ": ";
      append_value(out, member.value(), depth + 1, escaping);
      if (--left > 0) out += ',';
    }
    out += kLineBreak;
    append_indent(out, depth);
    out += '}';
  } else if (value.is_array()) {
    if (value.empty()) {
      out += "[]";
      return;
    }
    out += '[';
    std::size_t left = value.size();
    for (const ordered_json& element : value) {
      out += kLineBreak;
      append_indent(out, depth + 1);
      append_value(out, element, depth + 1, escaping);
      if (--left > 0) out += ',';
    }
    out += kLineBreak;
    append_indent(out, depth);
    out += ']';
  } else if (value.is_string()) {
    append_string(out, value.get_ref<const std::string&>(), escaping);
  } else {
    // Scalars need no escaping, so the library's own dump is used for them.
    out += value.dump();  // numbers, true, false, null: no characters to escape
  }
}

std::string indented_form(const ordered_json& document, Escaping escaping) {
  std::string out;
  append_value(out, document, 0, escaping);
  return out;
}

}  // namespace

// Each rule contributes only find and replace, in that order, since ordered_json keeps insertion
// order.
std::string full_form(const RuleSet& rules) {
  ordered_json array = ordered_json::array();
  for (const Rule& rule : rules) {
    ordered_json element = ordered_json::object();
    element["find"] = rule.find;
    element["replace"] = rule.replace;
    array.push_back(std::move(element));
  }
  ordered_json document = ordered_json::object();
  document["rules"] = std::move(array);
  return indented_form(document, Escaping::json_minimal);
}

std::string add_merge_form(const ordered_json& document) {
  return indented_form(document, Escaping::json_minimal);
}

std::string delete_form(const ordered_json& document) {
  return indented_form(document, Escaping::printable_ascii_only);
}

// No indentation or line break here: the whole record is one line.
std::string last_import_record_form(std::string_view path) {
  std::string out = "{\"last_imported_rule_file\": ";
  append_string(out, path, Escaping::printable_ascii_only);
  out += '}';
  return out;
}

}  // namespace quillmere
