// Unifying line breaks: CR LF and a lone CR each become one LF.
#include "text/line_breaks.h"

#include <cstddef>
#include <cstring>

namespace quillmere {

namespace {

// Goes through [p, end) in order, handing each stretch of bytes that stays as it is to
// keep(from, size) and calling line_feed() for each CR, which becomes an LF. An LF right
// after a CR is dropped; after_cr carries that across pieces. Says whether a CR was met.
template <class Keep, class LineFeed>
bool unify(const char* p, const char* const end, bool& after_cr, Keep keep, LineFeed line_feed) {
  if (p == end) return false;
  if (after_cr) {
    after_cr = false;
    if (*p == '\n') ++p;
  }
  bool changed = false;
  while (p < end) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    if (!cr) {
      keep(p, static_cast<size_t>(end - p));
      break;
    }
    keep(p, static_cast<size_t>(cr - p));
    line_feed();
    changed = true;
    p = cr + 1;
    if (p == end) {
      after_cr = true;
    } else if (*p == '\n') {
      ++p;
    }
  }
  return changed;
}

}  // namespace

void LineBreakUnifier::append(std::string_view piece, std::string& out) {
  changed_ |= unify(
      piece.data(), piece.data() + piece.size(), after_cr_,
      [&out](const char* from, size_t size) { out.append(from, size); },
      [&out] { out.push_back('\n'); });
}

void unify_line_breaks(std::string& text) {
  char* const data = text.data();
  char* write = data;  // never ahead of what is read
  bool after_cr = false;
  unify(
      data, data + text.size(), after_cr,
      [&write](const char* from, size_t size) {
        if (from != write && size > 0) std::memmove(write, from, size);
        write += size;
      },
      [&write] { *write++ = '\n'; });
  text.resize(static_cast<size_t>(write - data));
}

}  // namespace quillmere

namespace quillmere {

std::optional<LineBreak> first_line_break(std::string_view bytes, bool at_end) {
  const std::size_t at = bytes.find_first_of("\r\n");
  if (at == std::string_view::npos) return at_end ? std::optional(LineBreak::none) : std::nullopt;
  if (bytes[at] == '\n') return LineBreak::lf;
  if (at + 1 < bytes.size()) return bytes[at + 1] == '\n' ? LineBreak::crlf : LineBreak::cr;
  return at_end ? std::optional(LineBreak::cr) : std::nullopt;
}

std::optional<LineBreak> first_utf16_line_break(std::string_view bytes, bool big_endian,
                                                bool at_end) {
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const int u = unit(2 * i);
    if (u == '\n') return LineBreak::lf;
    if (u != '\r') continue;
    if (i + 1 < units) return unit(2 * i + 2) == '\n' ? LineBreak::crlf : LineBreak::cr;
    return at_end ? std::optional(LineBreak::cr) : std::nullopt;
  }
  return at_end ? std::optional(LineBreak::none) : std::nullopt;
}

}  // namespace quillmere
