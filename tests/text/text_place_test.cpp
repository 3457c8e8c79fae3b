// Line and column of a byte offset: lines at LF, columns in characters.
#include "text/text_place.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(TextPlace, CountsLinesAtLineFeedsAndColumnsInCharacters) {
  const std::string_view text = "{\n  \"规则\": x\r\n}";  // 规 and 则 are 3 bytes each
  const struct {
    std::size_t offset;
    TextPlace place;
  } cases[] = {
      {0, {1, 1}},
      {1, {1, 2}},             // the line feed itself ends line 1
      {2, {2, 1}},
      {5, {2, 4}},             // 规
      {7, {2, 4}},             // inside 规: its place
      {8, {2, 5}},             // 则
      {14, {2, 9}},            // x, after two 3-byte characters
      {15, {2, 10}},           // the CR counts as a character of its line
      {17, {3, 1}},
      {18, {3, 2}},            // the end
      {1000, {3, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(text_place(text, c.offset), c.place) << c.offset;
  EXPECT_EQ(text_place("", 0), (TextPlace{1, 1}));
}

}  // namespace
}  // namespace quillmere
