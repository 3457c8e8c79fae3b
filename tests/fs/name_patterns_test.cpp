// File-name patterns: ';'-separated, '*' and '?', ASCII case ignored.
#include "fs/name_patterns.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(NamePatterns, MatchWholeNamesIgnoringAsciiCase) {
  const struct {
    const char* patterns;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.txt;*.md;*.log", "a.txt", true},
      {"*.txt;*.md;*.log", "A.LOG", true},
      {"*.txt;*.md;*.log", "notes.Md", true},
      {"*.txt;*.md;*.log", "a.txt.bak", false},  // the whole name
      {"*.txt;*.md;*.log", "atxt", false},
      {" *.txt ; ;*.md ", "x.md", true},  // white space and empty pieces dropped
      {"第?章.txt", "第2章.txt", true},   // '?' is one character, not one byte
      {"第?章.txt", "第10章.txt", false},
      {"ch*end*.txt", "ch1-end-2.txt", true},  // a '*' that must try further on
      {"ch*end*.txt", "ch1-en.txt", false},
      {"*", "anything", true},
      {"README", "readme", true},
      {"中文.TXT", "中文.txt", true},  // only ASCII letters fold
      {"", "a.txt", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NamePatterns(c.patterns).matches(c.name), c.matches) << c.patterns << " / " << c.name;
}

TEST(NamePatterns, TheDefaultFilterTakesTheDialogsTypesAndAnEmptyOneTakesAll) {
  const NameFilter default_filter;
  for (const char* name : {"a.txt", "b.MD", "c.html", "d.csv", "e.json"})
    EXPECT_TRUE(default_filter.takes(name)) << name;
  for (const char* name : {"a.log", "b.htm", "c.png"})
    EXPECT_FALSE(default_filter.takes(name)) << name;
  NameFilter all{NamePatterns(""), NamePatterns("*.bak")};
  EXPECT_TRUE(all.takes("a.png"));
  EXPECT_FALSE(all.takes("a.BAK")) << "exclude wins";
}

}  // namespace
}  // namespace quillmere
