// UTF-16 <-> UTF-8: the strict form for files, the forgiving form for system strings.
#include "text/utf16.h"

#include <cstddef>

#include "text/utf8_decode.h"
#include "text/utf8_encode.h"
#include "text/utf8_lead_byte.h"

namespace quillmere {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void append_utf8(std::string& out, char32_t cp) {
  unsigned char bytes[4];
  out.append(reinterpret_cast<const char*>(bytes), encode_utf8(cp, bytes));
}

// Appends the UTF-8 form of count code units, unit(i) being the i-th, to out. An unpaired
// surrogate stops the conversion (the result is false) or, with replace_unpaired,
// becomes U+FFFD.
template <class Unit>
bool append_utf8_of_units(std::size_t count, Unit unit, bool replace_unpaired, std::string& out) {
  for (std::size_t i = 0; i < count;) {
    char32_t cp = unit(i++);
    if (is_high_surrogate(cp) && i < count && is_low_surrogate(unit(i))) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i++) - 0xDC00);
    } else if (is_high_surrogate(cp) || is_low_surrogate(cp)) {
      if (!replace_unpaired) return false;
      cp = kReplacement;
    }
    append_utf8(out, cp);
  }
  return true;
}

// The length of the bad bytes at at that one U+FFFD stands for: the lead byte and the
// continuation bytes after it that still fit a sequence it could start, or one byte.
std::size_t bad_utf8_run(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const Utf8LeadByte lead = utf8_lead_byte(byte(at));
  std::size_t run = 1;
  while (run < lead.length && at + run < text.size()) {
    const unsigned char next = byte(at + run);
    if (run == 1 ? next < lead.second_min || next > lead.second_max : (next & 0xC0) != 0x80) break;
    ++run;
  }
  return run;
}

void append_utf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
  }
}

}  // namespace

bool append_utf8_of_utf16_bytes(std::string_view bytes, Utf16ByteOrder order, std::string& out) {
  if (bytes.size() % 2 != 0) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t count = bytes.size() / 2;
  if (order == Utf16ByteOrder::big_endian) {
    return append_utf8_of_units(
        count, [p](std::size_t i) { return static_cast<char32_t>(p[2 * i] << 8 | p[2 * i + 1]); },
        false, out);
  }
  return append_utf8_of_units(
      count, [p](std::size_t i) { return static_cast<char32_t>(p[2 * i + 1] << 8 | p[2 * i]); },
      false, out);
}

std::string utf16_to_utf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  append_utf8_of_units(
      units.size(), [units](std::size_t i) { return static_cast<char32_t>(units[i]); }, true, out);
  return out;
}

std::u16string utf8_to_utf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    if (const std::optional<Utf8CodePoint> cp = decode_utf8_at(utf8, at)) {
      append_utf16(out, cp->value);
      at += cp->length;
    } else {
      out.push_back(static_cast<char16_t>(kReplacement));
      at += bad_utf8_run(utf8, at);
    }
  }
  return out;
}

}  // namespace quillmere
