// Plain replacement: exact, left to right, without overlap.
#include "engine/plain_replace.h"

#include <gtest/gtest.h>

#include <random>

namespace quillmere {
namespace {

TEST(PlainReplace, LeftToRightWithoutOverlap) {
  struct Case {
    std::string text, find, replace, out;
  };
  const Case cases[] = {
      {"aaa", "aa", "b", "ba"},  // resumes after each occurrence
      {"aaaa", "aa", "b", "bb"},
      {"abcabc", "abc", "xyzw", "xyzwxyzw"},       // longer: a new buffer
      {"甲乙甲", "甲", "丙", "丙乙丙"},            // same length: in place
      {"x甲甲y", "甲甲", "z", "xzy"},              // shorter: compacted in place
      {"Hello hello", "hello", "HI", "Hello HI"},  // case-sensitive
      {"a.b.c", ".", "..", "a..b..c"},
      {"{counter}", "{counter}", "{x}", "{x}"},
      {"end甲", "甲", "乙乙", "end乙乙"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_TRUE(replace_plain(text, c.find, c.replace)) << c.text;
    EXPECT_EQ(text, c.out) << c.text << " / " << c.find;
    EXPECT_EQ(replace_plain_copy(c.text, c.find, c.replace), std::optional<std::string>(c.out));
  }
  std::string untouched = "abc";
  EXPECT_FALSE(replace_plain(untouched, "x", "y"));
  EXPECT_EQ(untouched, "abc");
  EXPECT_FALSE(replace_plain_copy("abc", "abcd", "y"));
}

// The vectorised search must agree with the plain one for every position and length.
TEST(FindText, AgreesWithStdFind) {
  std::mt19937 rng(42);
  const std::string alphabet[] = {"a", "b", "甲", "乙", "\n"};
  for (int round = 0; round < 400; ++round) {
    std::string hay;
    const size_t pieces = rng() % 60;
    for (size_t i = 0; i < pieces; ++i) hay += alphabet[rng() % 5];
    std::string needle;
    const size_t needle_pieces = 1 + rng() % 3;
    for (size_t i = 0; i < needle_pieces; ++i) needle += alphabet[rng() % 5];
    for (size_t from = 0; from <= hay.size() + 1; ++from) {
      ASSERT_EQ(find_text(hay, needle, from), hay.find(needle, from))
          << testing::PrintToString(hay) << " / " << testing::PrintToString(needle) << " @" << from;
    }
  }
}

// Dense and overlapping occurrences across the 16-byte blocks of the vectorised sweep,
// for replacements shorter than, as long as and longer than the find text.
TEST(PlainReplace, AgreesWithANaiveReplaceOnRandomTexts) {
  auto naive = [](std::string text, const std::string& find, const std::string& replace) {
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(find, pos)) != std::string::npos; pos = hit + find.size())
      out += text.substr(pos, hit - pos) + replace;
    return out + text.substr(pos);
  };
  std::mt19937 rng(3);
  const std::string alphabet[] = {"a", "aa", "甲", "b"};
  const std::string finds[] = {"aa", "aaa", "a甲", "甲甲", "ab"};
  const std::string replaces[] = {"x", "yy", "zzz", "乙乙"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const size_t pieces = rng() % 80;
    for (size_t i = 0; i < pieces; ++i) text += alphabet[rng() % 4];
    const std::string& find = finds[rng() % 5];
    const std::string& replace = replaces[rng() % 4];
    std::string in_place = text;
    replace_plain(in_place, find, replace);
    const std::string expected = naive(text, find, replace);
    ASSERT_EQ(in_place, expected) << text << " / " << find << " -> " << replace;
    ASSERT_EQ(replace_plain_copy(text, find, replace).value_or(text), expected);
  }
}

}  // namespace
}  // namespace quillmere
