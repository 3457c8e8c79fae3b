// Very long changed lines shortened to the marks and a little kept text around them.
#include "app/preview/line_shortening.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Renders a line as one string with each marked piece in brackets, so a single comparison checks
// both the kept text and where every mark falls; an empty marked piece shows as "[]".
std::string shown(const PiecedLine& line) {
  std::string text;
  for (const LinePiece& piece : line) text += piece.marked ? "[" + piece.text + "]" : piece.text;
  return text;
}

TEST(LineShortening, KeptTextFarFromAMarkIsLeftOut) {
  // kept_context 4 leaves four characters of kept text beside each mark, and marked_shown 30 cuts
  // a longer mark to thirty characters followed by "…".
  const LineShortening limits{.kept_context = 4, .marked_shown = 30};
  // A hundred characters, well past the four kept beside a mark, so every case built from it must
  // show a cut.
  const std::string long_kept(100, 'k');
  struct Case {
    const char* name;
    PiecedLine line;
    std::string shown;
  };
  const Case cases[] = {
      {"short lines stay", {{"abc", false}, {"X", true}, {"def", false}}, "abc[X]def"},
      {"a mark in the middle",
       {{long_kept + "1234", false}, {"X", true}, {"5678" + long_kept, false}},
       "…1234[X]5678…"},
      {"kept text between two marks",
       {{"X", true}, {"1234" + long_kept + "5678", false}, {"Y", true}},
       "[X]1234…5678[Y]"},
      {"a removed line break at the end", {{long_kept + "tail", false}, {"", true}}, "…tail[]"},
      {"a long mark is cut",
       {{"a", false}, {std::string(60, 'm'), true}},
       "a[" + std::string(30, 'm') + "]…"},
      {"no mark at all: the start shows", {{"12345678" + long_kept, false}}, "12345678…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // shorten_line changes the line in place, so each case works on a copy of its const row.
    PiecedLine line = c.line;
    shorten_line(line, limits);
    EXPECT_EQ(shown(line), c.shown);
  }
}

// Three-byte characters: every cut falls between them.
TEST(LineShortening, CutsFallBetweenCharacters) {
  std::string kept;
  for (int i = 0; i < 200; ++i) kept += "汉";
  PiecedLine line = {{kept, false}, {"甲", true}, {kept, false}};
  // kept_context counts bytes: 10 bytes hold three whole three-byte characters (9 bytes), so three
  // show on each side rather than a split fourth.
  shorten_line(line, {.kept_context = 10, .marked_shown = 2000});
  EXPECT_EQ(shown(line), "…汉汉汉[甲]汉汉汉…");
}

}  // namespace
}  // namespace quillmere
