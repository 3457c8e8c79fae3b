// Decoding tables for the Chinese double-byte character sets, built once from the
// system's converter (iconv here, the Windows code-page API there).
#pragma once

#include <cstdint>
#include <vector>

namespace quillmere {

enum class DbcsCharset {
  gbk,     // GBK as in Windows code page 936
  gb2312,  // GB2312 in its EUC-CN byte form (Windows code page 20936)
};

// Entry values besides code points.
inline constexpr char32_t kInvalidChar = 0xFFFFFFFF;  // the bytes do not decode
inline constexpr char32_t kLeadByte = 0xFFFFFFFE;     // first byte of a two-byte character

// 256 + 65536 entries. Entry b (0..255) says what the single byte b is: a code point,
// kLeadByte or kInvalidChar. Entry 256 + (lead << 8 | trail) is the code point of the
// two-byte character, or kInvalidChar.
std::vector<char32_t> build_dbcs_table(DbcsCharset charset);

}  // namespace quillmere
