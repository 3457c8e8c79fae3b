// Extended texts: every escape, every error.
#include "engine/extended_escapes.h"

#include <gtest/gtest.h>

#include "engine/failure.h"

namespace quillmere {
namespace {

// Each case pairs a text with its expansion; a hex escape names a code point written as UTF-8, so
// \xe9 gives the two bytes of é, and hex digits may be of either case.
TEST(ExtendedEscapes, EachEscapeIsOneCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain 甲", "plain 甲"},
      {"a\\nb", "a\nb"},
      {"a\\tb", "a\tb"},
      {"\\0", std::string("\0", 1)},
      {"\\\\n", "\\n"},  // an escaped backslash, then a plain n
      {"\\x41\\x7e", "A~"},
      {"\\xe9", "é"},
      {"\\u4e2D\\u3000", "中\u3000"},
      {"\\r\\n", "\n"},  // line breaks are unified as a file's are
      {"\\r", "\n"},
      {"a\\r\\rb", "a\n\nb"},
      {"\\n\\n", "\n\n"},
  };
  for (const auto& [text, expanded] : cases) EXPECT_EQ(expand_extended_escapes(text), expanded) << text;
}

// Each case pairs a text with the escape its error names: the backslash up to the character that
// spoils it, so "\x4g" names all four and "\甲x" stops before the x.
TEST(ExtendedEscapes, InvalidEscapesNameTheEscape) {
  const std::pair<std::string, std::string> cases[] = {
      {"\\q", "\\q"},   {"ab\\", "\\"},     {"\\x4", "\\x4"},       {"\\x4g", "\\x4g"},
      {"\\u12", "\\u12"}, {"\\ud800", "\\ud800"}, {"\\甲x", "\\甲"}, {"\\N", "\\N"},
  };
  for (const auto& [text, escape] : cases) {
    try {
      expand_extended_escapes(text);
      // Reached only when no FailureError was thrown.
      ADD_FAILURE() << text << " expanded";
    } catch (const FailureError& e) {
      // An ASSERT ends the whole test, so a failure of another kind leaves the remaining cases
      // unchecked.
      ASSERT_TRUE(e.failure().is<InvalidExtendedEscape>()) << text;
      EXPECT_EQ(e.failure().get<InvalidExtendedEscape>()->escape, escape) << text;
    }
  }
}

}  // namespace
}  // namespace quillmere
