// Binary files told from text by their first bytes; UTF-16 text is not binary.
#include "text/binary_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quillmere {
namespace {

// ASCII text as UTF-16 in either byte order.
std::string utf16(const std::string& ascii, bool big_endian) {
  // Each ASCII character becomes two bytes, with the NUL first for big-endian and second for
  // little-endian; for example, "hi" little-endian is 68 00 69 00.
  std::string out;
  for (char c : ascii) {
    if (big_endian) out += '\0';
    out += c;
    if (!big_endian) out += '\0';
  }
  return out;
}

TEST(BinaryText, NulBytesMakeAFileBinaryUnlessItIsUtf16) {
  const std::string prose(2000, 'a');
  std::string stray = prose;
  // Offsets 100 and 301 put NULs at an even and an odd offset.
  stray[100] = '\0';
  stray[301] = '\0';                       // both parities
  std::string one_parity_too_few = prose;  // NULs at odd offsets, but under 1 %
  // Offsets 1, 3, …, 17 give 9 NULs in 2000 bytes, which is 1000 code units, so they fall short of
  // the 10 that 1 % needs.
  for (int i = 1; i < 18; i += 2) one_parity_too_few[i] = '\0';
  std::string one_parity_enough = prose;  // 10 of 1000 code units: 1 %
  // Offsets 1 through 19 give exactly 10 NULs, the 1 % threshold.
  for (int i = 1; i < 20; i += 2) one_parity_enough[i] = '\0';
  const struct {
    const char* name;
    std::string head;
    // size is the whole file's length and may exceed head. An odd size (23 against a 22-byte head)
    // alone makes UTF-16 binary unless a BOM is present.
    std::uint64_t size;
    bool binary;
  } cases[] = {
      {"plain text", prose, prose.size(), false},
      {"empty", "", 0, false},
      {"a NUL in the text", std::string("abc\0def", 7), 7, true},
      {"UTF-16LE without a BOM", utf16("hello world", false), 22, false},
      {"UTF-16BE without a BOM", utf16("hello world", true), 22, false},
      {"UTF-16LE of odd length", utf16("hello world", false), 23, true},
      {"UTF-16LE with a BOM", "\xFF\xFE" + utf16("hi", false), 6, false},
      {"UTF-16BE with a BOM", "\xFE\xFF" + utf16("hi", true), 6, false},
      {"a BOM, odd length and stray NULs",
       std::string("\xFF\xFE"
                   "a\0\0b",
                   5),
       5, false},
      {"NULs at both parities", stray, stray.size(), true},
      {"one parity, under 1 %", one_parity_too_few, one_parity_too_few.size(), true},
      {"one parity, 1 %", one_parity_enough, one_parity_enough.size(), false},
      {"only the head is seen", prose, 1u << 30, false},
  };
  // The last case pairs a 2000-byte head with a size of 2^30, so only the head's bytes decide.
  for (const auto& c : cases) EXPECT_EQ(looks_binary(c.head, c.size), c.binary) << c.name;
}

}  // namespace
}  // namespace quillmere
