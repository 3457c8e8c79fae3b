// UTF-16 without a byte-order mark, told by its NUL bytes: all at one parity, at least 1 %
// of the code units, an even length and no mark; the census the same in pieces as whole.
#include "text/nul_parity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmere {
namespace {

using Order = std::optional<Utf16ByteOrder>;
constexpr Order kLe = Utf16ByteOrder::little_endian;
constexpr Order kBe = Utf16ByteOrder::big_endian;

std::string bytes(const char* text, std::size_t size) {
  return std::string(text, size);
}

TEST(NulParity, OneParityOfEnoughNulsTellsTheByteOrder) {
  // 99 units of 中 (2D 4E, no NUL) and one line break: 1 % of the units.
  std::string chinese_le;
  for (int i = 0; i < 99; ++i) chinese_le += "\x2D\x4E";
  const std::string one_percent = chinese_le + bytes("\x0A\x00", 2);
  const std::string below = chinese_le + "\x2D\x4E" + one_percent;  // 1 NUL in 200 units
  const struct {
    const char* what;
    std::string bytes;
    Order order;
  } cases[] = {
      {"ASCII in UTF-16LE", bytes("a\0b\0\r\0\n\0", 8), kLe},
      {"ASCII in UTF-16BE", bytes("\0a\0b\0\n", 6), kBe},
      {"Chinese with a line break, 1 %", one_percent, kLe},
      {"below 1 %", below, std::nullopt},
      {"NULs at both parities (UTF-8 with stray NULs)", bytes("ab\0\0cd", 6), std::nullopt},
      {"odd length", bytes("a\0b", 3), std::nullopt},
      {"a mark FF FE",
       bytes("\xFF\xFE"
             "a\0",
             4),
       std::nullopt},
      {"a mark FE FF", bytes("\xFE\xFF\0a", 4), std::nullopt},
      {"no NUL at all", "abcd", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf16_order_by_nuls(c.bytes), c.order);
    // The same in pieces of every size: offsets count across pieces.
    for (std::size_t piece = 1; piece <= 3; ++piece) {
      NulCensus census;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece)
        census.add(std::string_view(c.bytes).substr(at, piece));
      EXPECT_EQ(census.utf16_order(), c.order) << "pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace quillmere
