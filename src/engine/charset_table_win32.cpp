// Decoding tables for GBK and GB2312 built from the Windows code-page converter.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "engine/charset_table.h"

namespace quillmere {

namespace {

UINT code_page_of(DbcsCharset charset) {
  return charset == DbcsCharset::gbk ? 936 : 20936;  // 20936: GB2312 in EUC-CN form
}

// The one code point the bytes decode to, else kInvalidChar. With MB_ERR_INVALID_CHARS the
// converter refuses bytes it has no mapping for instead of putting in a default character.
char32_t decode(UINT code_page, const unsigned char* bytes, int length) {
  wchar_t out[4];
  const int n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS,
                                    reinterpret_cast<const char*>(bytes), length, out, 4);
  if (n == 1 && (out[0] < 0xD800 || out[0] > 0xDFFF)) return static_cast<char32_t>(out[0]);
  if (n == 2 && out[0] >= 0xD800 && out[0] <= 0xDBFF && out[1] >= 0xDC00 && out[1] <= 0xDFFF)
    return 0x10000 + ((static_cast<char32_t>(out[0]) - 0xD800) << 10) +
           (static_cast<char32_t>(out[1]) - 0xDC00);
  return kInvalidChar;
}

bool has_double_byte_code_page(UINT code_page, CPINFO& info) {
  return GetCPInfo(code_page, &info) && info.MaxCharSize == 2;
}

// The table of a double-byte code page as the system converter decodes it.
std::vector<char32_t> code_page_table(UINT code_page, const CPINFO& info) {
  bool lead[256] = {};
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead[b] = true;

  std::vector<char32_t> table(256 + 65536, kInvalidChar);
  for (unsigned b = 0; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    if (b < 0x80)
      table[b] = static_cast<char32_t>(b);
    else
      table[b] = lead[b] ? kLeadByte : decode(code_page, &byte, 1);
  }
  for (unsigned first = 0x80; first < 256; ++first) {
    if (!lead[first]) continue;
    for (unsigned trail = 0x40; trail < 256; ++trail) {
      const unsigned char pair[2] = {static_cast<unsigned char>(first),
                                     static_cast<unsigned char>(trail)};
      table[256 + (first << 8 | trail)] = decode(code_page, pair, 2);
    }
  }
  return table;
}

// GB2312 in EUC-CN form lies inside GBK: the pairs whose bytes are both A1..FE (leads up
// to F7); no byte from 0x80 up stands alone. Taking those pairs from GBK, less its
// private-use mappings, also accepts the few dozen characters GBK added in that range.
// Used only where code page 20936 is not installed (Wine has none), so that a GB2312
// attempt is still a decoding that succeeds or fails rather than a missing converter.
std::vector<char32_t> gb2312_from_gbk(const std::vector<char32_t>& gbk) {
  std::vector<char32_t> table(256 + 65536, kInvalidChar);
  for (unsigned b = 0; b < 0x80; ++b) table[b] = gbk[b];
  for (unsigned first = 0xA1; first <= 0xF7; ++first) {
    table[first] = kLeadByte;
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      const char32_t cp = gbk[256 + (first << 8 | trail)];
      const bool user_defined = cp >= 0xE000 && cp <= 0xF8FF;  // GBK's private-use rows
      table[256 + (first << 8 | trail)] = user_defined ? kInvalidChar : cp;
    }
  }
  return table;
}

}  // namespace

std::vector<char32_t> build_dbcs_table(DbcsCharset charset) {
  const UINT code_page = code_page_of(charset);
  CPINFO info{};
  if (has_double_byte_code_page(code_page, info)) return code_page_table(code_page, info);
  if (charset == DbcsCharset::gb2312 && has_double_byte_code_page(936, info))
    return gb2312_from_gbk(code_page_table(936, info));
  throw std::runtime_error("Windows has no double-byte code page " + std::to_string(code_page));
}

}  // namespace quillmere
