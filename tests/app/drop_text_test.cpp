// The text form of a drop: quoting the dropped names and reading paths back.
#include "app/file_list/drop_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmere {
namespace {

using Paths = std::vector<std::string>;

TEST(ParseDropText, QuotedRunsWinOverEverythingOutsideThem) {
  struct Case {
    const char* text;
    Paths expected;
  };
  const Case cases[] = {
      {"\"C:\\a b\\x.txt\" \"D:\\中文.md\"", {"C:\\a b\\x.txt", "D:\\中文.md"}},
      {"loose \"/q/one.txt\" more words", {"/q/one.txt"}},
      {"\"\" \"a\"", {" "}},  // "" holds nothing; its second mark opens the run " "
      {"\"unclosed", {"\"unclosed"}},
      {"/a.txt  /b.txt\t/c.txt\n", {"/a.txt", "/b.txt", "/c.txt"}},
      {"甲\u3000乙\u00a0丙", {"甲", "乙", "丙"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_drop_text(c.text), c.expected) << c.text;
}

TEST(QuoteDroppedNames, SurvivesSpacesAndChineseNames) {
  const Paths names = {"/tmp/a b/c d.txt", "/tmp/中文 名.txt", "/plain"};
  EXPECT_EQ(quote_dropped_names(names), "\"/tmp/a b/c d.txt\" \"/tmp/中文 名.txt\" \"/plain\"");
  EXPECT_EQ(parse_drop_text(quote_dropped_names(names)), names);
}

}  // namespace
}  // namespace quillmere
