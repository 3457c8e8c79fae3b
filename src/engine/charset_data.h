// The decoding tables of the legacy character sets, made at build time from the build
// machine's iconv (charset_tables_generator.cpp) and compiled into every program, so that
// Linux and Windows read and write these character sets alike.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quillmere {

// In the generator's order.
enum class Charset {
  gbk,           // iconv's CP936, as Windows' code page 936
  gb2312,        // GB2312 in its EUC-CN byte form
  gb18030,       // the national standard: GBK's pairs and four-byte forms for the rest
  big5,          // CP950, as Windows reads Big5
  shift_jis,     // CP932, as Windows reads Shift_JIS
  euc_jp,        // EUC-JP with JIS X 0212 behind 8F
  euc_kr,        // CP949 (Unified Hangul Code), a superset of EUC-KR
  windows_1252,  // CP1252
};
inline constexpr int kCharsetCount = 8;

// A run of GB18030's four-byte forms with consecutive code points: the forms b1 b2 b3 b4
// (81..FE, 30..39, 81..FE, 30..39) numbered (((b1-0x81)*10 + b2-0x30)*126 + b3-0x81)*10 + b4-0x30.
struct FourByteRange {
  std::uint32_t first_index;
  std::uint32_t first_code_point;
  std::uint32_t count;
};

// A code point and one byte form of it: its bytes, first byte lowest (one to four bytes,
// none of them 0).
struct ByteForm {
  std::uint32_t code_point;
  std::uint32_t bytes;
};

// Single-byte entries' values besides code points.
inline constexpr std::uint32_t kNoCharacter = 0xFFFFFFFF;
inline constexpr std::uint32_t kPairLead = 0xFFFFFFFE;    // the first of two (or four) bytes
inline constexpr std::uint32_t kTripleLead = 0xFFFFFFFD;  // EUC-JP's 8F: the first of three

struct CharsetData {
  const char* iconv_name;  // the table's source
  // 256 little-endian 32-bit entries: each byte as a code point, kNoCharacter or a lead.
  std::string_view singles;
  // Lead bytes 80..FF × second bytes 40..FF, little-endian 16-bit code points, 0 for none
  // (or for one of the astral forms); empty for a single-byte set.
  std::string_view pairs;
  // After 8F: second and third bytes A1..FE each, as the pairs; empty without such forms.
  std::string_view triples;
  std::span<const FourByteRange> four_byte;  // in the order of their indexes
  // Code points with several byte forms whose preferred form (iconv's encoder's choice) is
  // not the first in byte order (single bytes, pairs, triples, four-byte forms).
  std::span<const ByteForm> preferred;
  // Pairs and triples that stand for code points beyond the basic plane, in byte order.
  std::span<const ByteForm> astral;
};

const CharsetData& charset_data(Charset charset);

}  // namespace quillmere
