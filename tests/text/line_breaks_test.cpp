// Unifying line breaks, whole and in pieces cut anywhere.
#include "text/line_breaks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillmere {
namespace {

// One byte at a time, for comparison.
std::string reference_unified(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

// The text through a fresh unifier, cut at the given places (in order, repeats allowed).
std::string unified_in_pieces(std::string_view text, const std::vector<std::size_t>& cuts,
                              bool* changed = nullptr) {
  LineBreakUnifier unifier;
  std::string out;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    unifier.append(text.substr(from, cut - from), out);
    from = cut;
  }
  unifier.append(text.substr(from), out);
  if (changed) *changed = unifier.changed();
  return out;
}

TEST(UnifyLineBreaks, CrLfAndLoneCrBecomeLf) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},   {"a\rb\r", "a\nb\n"},       {"a\nb", "a\nb"},
      {"\r\r\n\n\r", "\n\n\n\n"}, {"no breaks", "no breaks"}, {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    unify_line_breaks(text);
    EXPECT_EQ(text, c.out) << testing::PrintToString(c.in);
  }
}

// In place, the text moves down behind the first CR: long stretches between the breaks,
// and random mixes, come out as one byte at a time gives them.
TEST(UnifyLineBreaks, AgreesWithByteByByteUnifying) {
  std::string long_text = std::string(100000, 'x') + "\r\n" + std::string(70000, 'y') + "\r";
  for (int i = 0; i < 1000; ++i) long_text += "中文 line\r\n\r\n\n\r";
  std::string text = long_text;
  unify_line_breaks(text);
  EXPECT_EQ(text, reference_unified(long_text));

  const char alphabet[] = {'a', '\r', '\n', 'b'};
  std::mt19937 rng(17);
  for (int round = 0; round < 3000; ++round) {
    std::string input(rng() % 40, 'a');
    for (char& c : input) c = alphabet[rng() % std::size(alphabet)];
    std::string in_place = input;
    unify_line_breaks(in_place);
    ASSERT_EQ(in_place, reference_unified(input)) << testing::PrintToString(input);
  }
}

// Two and three pieces with the cuts at every place, so that a piece ends with a CR
// before every LF and every other byte, also with an empty piece in between.
TEST(LineBreakUnifier, PiecesCutAnywhereGiveTheWholeResult) {
  const std::string texts[] = {"a\r\nb\r\r\n\rc\n\r", "\r\n\r\n", "\r\r\r", "\n\r\n\r", "中\r\n文"};
  for (const std::string& text : texts) {
    const std::string expected = reference_unified(text);
    for (std::size_t first = 0; first <= text.size(); ++first) {
      for (std::size_t second = first; second <= text.size(); ++second) {
        bool changed = false;
        ASSERT_EQ(unified_in_pieces(text, {first, second}, &changed), expected)
            << testing::PrintToString(text) << " cut at " << first << ", " << second;
        ASSERT_TRUE(changed);
      }
    }
  }
}

TEST(LineBreakUnifier, RandomPiecesAndWhetherAnythingChanged) {
  const char alphabet[] = {'a', '\r', '\n', 'b', 'c'};
  std::mt19937 rng(23);
  for (int round = 0; round < 2000; ++round) {
    std::string text(rng() % 50, 'a');
    for (char& c : text) c = alphabet[rng() % std::size(alphabet)];
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at <= text.size(); at += rng() % 4) cuts.push_back(at);
    bool changed = false;
    ASSERT_EQ(unified_in_pieces(text, cuts, &changed), reference_unified(text))
        << testing::PrintToString(text);
    ASSERT_EQ(changed, text.find('\r') != std::string::npos) << testing::PrintToString(text);
  }
  // A piece without any CR after one that ended with a CR: the LF was not its own.
  LineBreakUnifier unifier;
  std::string out;
  unifier.append("a\r", out);
  unifier.append("", out);
  unifier.append("\n\nb", out);
  EXPECT_EQ(out, "a\n\nb");
}

// Long texts go 32 bytes at a time: breaks at every place within and across blocks, and
// stretches without any, whole and in pieces cut anywhere.
TEST(UnifyLineBreaks, LongTextsInBlocksAgreeWithByteByByteUnifying) {
  std::mt19937 rng(29);
  for (int round = 0; round < 300; ++round) {
    const unsigned one_in = 1 + rng() % (round % 3 == 0 ? 3 : 80);
    std::string text(rng() % 2000, 'a');
    for (char& c : text) {
      if (rng() % one_in == 0) c = rng() % 2 == 0 ? '\r' : '\n';
    }
    std::string in_place = text;
    unify_line_breaks(in_place);
    ASSERT_EQ(in_place, reference_unified(text)) << testing::PrintToString(text);
    std::vector<std::size_t> cuts;
    for (std::size_t at = rng() % 100; at < text.size(); at += rng() % 100) cuts.push_back(at);
    ASSERT_EQ(unified_in_pieces(text, cuts), reference_unified(text))
        << testing::PrintToString(text);
  }
}

// Whether a text's breaks are all CR LF, against one byte at a time, across the blocks of
// 64 bytes the check takes at once.
TEST(HasOnlyCrLfBreaks, EveryCrBeforeAnLfAndEveryLfAfterACr) {
  const auto reference = [](std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
  };
  const std::string cases[] = {"",    "abc", "a\r\nb\r\n", "\r\n",   "a\r",
                               "\nb", "a\n", "a\rb\n",     "\r\r\n", "\r\n\n"};
  for (const std::string& text : cases)
    EXPECT_EQ(has_only_crlf_breaks(text), reference(text)) << testing::PrintToString(text);
  std::mt19937 rng(31);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    while (text.size() < rng() % 300) text += rng() % 9 == 0 ? "\r\n" : "xy";
    if (round % 2 == 0 && !text.empty()) text[rng() % text.size()] = rng() % 2 ? '\r' : '\n';
    ASSERT_EQ(has_only_crlf_breaks(text), reference(text)) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// The first line break as it stood, in bytes and in UTF-16 code units; bytes that end
// with a CR, or with none, do not tell until they are known to be the whole text.
TEST(FirstLineBreak, TheFirstOfEachKindAndWhatCannotBeToldYet) {
  const struct {
    std::string bytes;
    std::optional<LineBreak> whole, cut;  // at the end of the text, and before more bytes
  } cases[] = {
      {"a\r\nb\n", LineBreak::crlf, LineBreak::crlf}, {"a\nb\r\n", LineBreak::lf, LineBreak::lf},
      {"a\rb\r\n", LineBreak::cr, LineBreak::cr},     {"a\r", LineBreak::cr, std::nullopt},
      {"abc", LineBreak::none, std::nullopt},         {"", LineBreak::none, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(first_line_break(c.bytes), c.whole);
    EXPECT_EQ(first_line_break(c.bytes, false), c.cut);
    std::string le, be;
    for (const char ch : c.bytes) {
      le += ch, le += '\0';
      be += '\0', be += ch;
    }
    EXPECT_EQ(first_utf16_line_break(le, false), c.whole);
    EXPECT_EQ(first_utf16_line_break(be, true), c.whole);
    EXPECT_EQ(first_utf16_line_break(le, false, false), c.cut);
  }
  // 0A and 0D bytes inside other code units are no line breaks.
  EXPECT_EQ(first_utf16_line_break(std::string("\x0A\x4E\x0D\x4E\x0A\x00", 6), false),
            LineBreak::lf);
  EXPECT_EQ(first_utf16_line_break(std::string("\x0A\x4E", 2), false), LineBreak::none);
}

}  // namespace
}  // namespace quillmere
