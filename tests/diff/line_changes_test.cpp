// Changed lines between a text and its replaced form: alignment, marks, line numbers, the
// limit on changed lines, and large texts.
#include "diff/line_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "diff/line_alignment.h"
#include "engine/pattern_replace.h"
#include "support/text_lines.h"
#include "text/utf8_check.h"

namespace quillmere {
namespace {

using testing::break_marked;
using testing::split_lines;
using testing::TextLine;

// The changes as text: "@<before_first>,<after_first>" for each stretch, then its before
// lines after "-" and its after lines after "+", marked text in brackets and a marked line
// break as "↵".
std::string render(const LineChanges& changes) {
  std::string out;
  const auto add_line = [&out](char sign, const PiecedLine& line) {
    out += sign;
    for (const LinePiece& piece : line) {
      if (!piece.marked) {
        out += piece.text;
      } else if (piece.text.empty()) {
        out += "↵";
      } else {
        out += '[';
        out += piece.text;
        out += ']';
      }
    }
    out += '\n';
  };
  for (const ChangedLines& change : changes.changes) {
    out += '@';
    out += std::to_string(change.before_first);
    out += ',';
    out += std::to_string(change.after_first);
    out += '\n';
    for (const PiecedLine& line : change.before) add_line('-', line);
    for (const PiecedLine& line : change.after) add_line('+', line);
  }
  return out;
}

std::string joined(const PiecedLine& line) {
  std::string out;
  for (const LinePiece& piece : line) out += piece.text;
  return out;
}

bool wholly_marked(const PiecedLine& line) {
  return !line.empty() &&
         std::all_of(line.begin(), line.end(), [](const LinePiece& piece) { return piece.marked; });
}

// What one side of a stretch keeps: its unmarked pieces, and the line breaks that are not
// marked.
std::string kept_text(const std::vector<PiecedLine>& side, const std::vector<TextLine>& lines,
                      std::size_t first) {
  std::string out;
  for (std::size_t n = 0; n < side.size(); ++n) {
    for (const LinePiece& piece : side[n]) {
      if (!piece.marked) out += piece.text;
    }
    if (lines[first - 1 + n].has_break && !break_marked(side[n])) out += '\n';
  }
  return out;
}

// Checks that the changes account for how before became after: the lines shown are the
// lines of the texts at their numbers, the lines between stretches agree, each stretch
// starts where the sides differ, what both sides of a whole stretch keep is the same, and
// without `more` nothing differs after the last stretch.
void expect_faithful(std::string_view before, std::string_view after, const LineChanges& result,
                     std::size_t max_lines) {
  SCOPED_TRACE(::testing::Message() << "before " << ::testing::PrintToString(std::string(before))
                                  << " after " << ::testing::PrintToString(std::string(after))
                                  << " limit " << max_lines);
  const std::vector<TextLine> before_lines = split_lines(before);
  const std::vector<TextLine> after_lines = split_lines(after);
  std::size_t before_next = 1;  // the first line not yet accounted for
  std::size_t after_next = 1;
  std::size_t counted = 0;
  for (std::size_t s = 0; s < result.changes.size(); ++s) {
    const ChangedLines& change = result.changes[s];
    ASSERT_FALSE(change.before.empty() && change.after.empty()) << "stretch " << s;
    // The lines between agree.
    ASSERT_GE(change.before_first, before_next);
    ASSERT_GE(change.after_first, after_next);
    ASSERT_EQ(change.before_first - before_next, change.after_first - after_next);
    ASSERT_LE(change.before_first - 1 + change.before.size(), before_lines.size());
    ASSERT_LE(change.after_first - 1 + change.after.size(), after_lines.size());
    for (std::size_t n = 0; n < change.before_first - before_next; ++n) {
      ASSERT_EQ(before_lines[before_next - 1 + n], after_lines[after_next - 1 + n]);
    }
    // The stretch starts where the sides differ.
    const bool before_has = change.before_first <= before_lines.size();
    const bool after_has = change.after_first <= after_lines.size();
    if (before_has && after_has) {
      EXPECT_NE(before_lines[change.before_first - 1], after_lines[change.after_first - 1]);
    }
    // The lines shown are those of the texts, in well-formed pieces.
    const auto check_side = [](const std::vector<PiecedLine>& side,
                               const std::vector<TextLine>& lines, std::size_t first) {
      for (std::size_t n = 0; n < side.size(); ++n) {
        const PiecedLine& line = side[n];
        EXPECT_EQ(joined(line), lines[first - 1 + n].text) << "line " << first + n;
        for (std::size_t p = 0; p < line.size(); ++p) {
          if (line[p].text.empty()) {
            EXPECT_TRUE(line[p].marked && p + 1 == line.size() && lines[first - 1 + n].has_break)
                << "an empty piece only marks the line break, line " << first + n;
          } else if (p > 0 && !line[p - 1].text.empty()) {
            EXPECT_NE(line[p].marked, line[p - 1].marked) << "line " << first + n;
          }
          EXPECT_TRUE(is_strict_utf8(line[p].text)) << "line " << first + n;
        }
      }
    };
    check_side(change.before, before_lines, change.before_first);
    check_side(change.after, after_lines, change.after_first);
    // Only the last stretch may have been cut, and only when there is more.
    const bool may_be_cut = result.more && s + 1 == result.changes.size();
    if (!may_be_cut) {
      EXPECT_EQ(kept_text(change.before, before_lines, change.before_first),
                kept_text(change.after, after_lines, change.after_first))
          << "stretch " << s;
    }
    before_next = change.before_first + change.before.size();
    after_next = change.after_first + change.after.size();
    counted += std::max(change.before.size(), change.after.size());
  }
  EXPECT_EQ(result.lines, counted);
  EXPECT_LE(result.lines, max_lines);
  if (result.more) {
    EXPECT_EQ(result.lines, max_lines);
  }
  if (!result.more) {
    const std::vector<TextLine> before_rest(before_lines.begin() + (before_next - 1),
                                            before_lines.end());
    const std::vector<TextLine> after_rest(after_lines.begin() + (after_next - 1),
                                           after_lines.end());
    EXPECT_EQ(before_rest, after_rest) << "nothing differs after the last stretch";
  }
}

// "<prefix><n><suffix>\n" for n = first..last.
std::string numbered_lines(std::string_view prefix, std::size_t first, std::size_t last,
                           std::string_view suffix = {}) {
  std::string out;
  for (std::size_t n = first; n <= last; ++n) {
    out += prefix;
    out += std::to_string(n);
    out += suffix;
    out += '\n';
  }
  return out;
}

TEST(LineChanges, EqualTextsHaveNone) {
  const std::string many = numbered_lines("第", 1, 3000, "行");
  for (const std::string& text : {std::string(), std::string("a"), std::string("a\n"),
                                  std::string("\n\n"), std::string("甲\n乙"), many}) {
    const LineChanges result = changed_lines(text, text);
    EXPECT_TRUE(result.changes.empty()) << text.substr(0, 20);
    EXPECT_EQ(result.lines, 0u);
    EXPECT_FALSE(result.more);
    EXPECT_FALSE(changed_lines(text, text, 0).more);
  }
}

TEST(LineChanges, StretchesAndMarks) {
  struct Case {
    const char* what;
    std::string before, after, shown;
  };
  const std::string ten = numbered_lines("行", 1, 10, "：甲乙丙");
  std::string ten_changed = ten;
  ten_changed.replace(ten_changed.find("行5：甲乙丙"), std::string("行5：甲乙丙").size(),
                      "行5：甲丁丙");
  const Case cases[] = {
      {"one word of one line of many", ten, ten_changed, "@5,5\n-行5：甲[乙]丙\n+行5：甲[丁]丙\n"},
      // 旧 and 新 share their first byte, 一 and 帀 their last two: marks take whole
      // characters.
      {"shared lead byte", "a\n旧x\nb\n", "a\n新x\nb\n", "@2,2\n-[旧]x\n+[新]x\n"},
      {"shared trailing bytes", "甲一乙\n", "甲帀乙\n", "@1,1\n-甲[一]乙\n+甲[帀]乙\n"},
      {"first line", "a\nb\nc\n", "A\nb\nc\n", "@1,1\n-[a]\n+[A]\n"},
      {"last line with a break", "a\nb\nc\n", "a\nb\nC\n", "@3,3\n-[c]\n+[C]\n"},
      {"last line without a break", "a\nb\nc", "a\nb\ncd", "@3,3\n-c\n+c[d]\n"},
      {"final break removed", "a\nb\n", "a\nb", "@2,2\n-b↵\n+b\n"},
      {"final break added", "a\nb", "a\nb\n", "@2,2\n-b\n+b↵\n"},
      {"last line removed, no final break", "a\nb", "a\n", "@2,2\n-[b]\n"},
      {"last line added", "a\n", "a\nb\n", "@2,2\n+[b]↵\n"},
      {"line removed", "a\nx\nb\n", "a\nb\n", "@2,2\n-[x]↵\n"},
      {"empty line removed", "a\n\nb\n", "a\nb\n", "@2,2\n-↵\n"},
      {"lines inserted", "a\nb\nc\n", "a\nb\nX\nY\nc\n", "@3,3\n+[X]↵\n+[Y]↵\n"},
      {"a break inserted within a line", "a\nbc\nd\n", "a\nb\nc\nd\n", "@2,2\n-bc\n+b↵\n+c\n"},
      {"a replacement that adds lines", "a\nb\nc", "a\nb1\nb2\nc", "@2,2\n-b\n+b[1]↵\n+[b2]\n"},
      {"two lines merged", "a\nb\nc\n", "ab\nc\n", "@1,1\n-a↵\n-b\n+ab\n"},
      {"everything removed", "a\nb\n", "", "@1,1\n-[a]↵\n-[b]↵\n"},
      {"everything new", "", "甲", "@1,1\n+[甲]\n"},
      {"removal and insertion apart", "x\nc\n", "c\ny\n", "@1,1\n-[x]↵\n@3,2\n+[y]↵\n"},
      {"two stretches", "a\nb\nc\nd\ne\n", "A\nb\nc\nD\ne\n",
       "@1,1\n-[a]\n+[A]\n@4,4\n-[d]\n+[D]\n"},
      // A blank line that agrees does not end a stretch unless the lines after it agree.
      {"blank line within a stretch", "x\n\ny\nz\n", "X\n\nY\nz\n",
       "@1,1\n-[x]\n-\n-[y]\n+[X]\n+\n+[Y]\n"},
      {"blank line then agreement", "x\n　\ny\nz\n", "X\n　\ny\nz\n", "@1,1\n-[x]\n+[X]\n"},
      // Of two ways to agree again with the same skip, the even one: a line replaced,
      // not one removed and another added.
      {"replaced rather than removed and added", "x\np\nX\nz\n", "X\np\nz\n",
       "@1,1\n-[x]\n+[X]\n@3,3\n-[X]↵\n"},
      // The nearest agreement leads astray; the longest run of agreeing lines does not.
      // Here the headings come first and the bodies went, but for the last.
      {"headings kept, bodies gone", "甲\n一\n二\n乙\n一\n二\n丙\n一\n二\n", "甲\n乙\n丙\n一\n二\n",
       "@2,2\n-[一]↵\n-[二]↵\n@5,3\n-[一]↵\n-[二]↵\n"},
      // The nearest agreement is one line that crosses a longer run.
      {"a longer run further on", "A\nB\nC\nZ\n", "Z\nq\nr\ns\nt\nA\nB\nC\n",
       "@1,1\n+[Z]↵\n+[q]↵\n+[r]↵\n+[s]↵\n+[t]↵\n@4,9\n-[Z]↵\n"},
  };
  for (const Case& c : cases) {
    const LineChanges result = changed_lines(c.before, c.after);
    EXPECT_EQ(render(result), c.shown) << c.what;
    EXPECT_FALSE(result.more) << c.what;
    expect_faithful(c.before, c.after, result, 500);
  }
}

TEST(LineChanges, LimitOnChangedLines) {
  struct Case {
    std::string before, after;
    std::size_t max_lines;
    std::string shown;
    std::size_t lines;
    bool more;
  };
  const Case cases[] = {
      {"a\nb\nc\n", "A\nB\nC\n", 2, "@1,1\n-[a]\n-[b]\n+[A]\n+[B]\n", 2, true},
      {"a\nb\nc\n", "A\nB\nC\n", 3, "@1,1\n-[a]\n-[b]\n-[c]\n+[A]\n+[B]\n+[C]\n", 3, false},
      {"a\nb\nc\n", "A\nB\nC\n", 0, "", 0, true},
      {"a\nb\n", "a\nb\n", 0, "", 0, false},
      {"a\nb\nc\nd\n", "A\nb\nC\nd\n", 1, "@1,1\n-[a]\n+[A]\n", 1, true},
      {"a\nb\nc\nd\n", "A\nb\nC\nd\n", 2, "@1,1\n-[a]\n+[A]\n@3,3\n-[c]\n+[C]\n", 2, false},
      // The limit reached exactly, then only the final line break differs.
      {"a\nb\nc\n", "A\nb\nc", 1, "@1,1\n-[a]\n+[A]\n", 1, true},
      // A stretch of three lines before and one after, cut at two.
      {"a\nb\nc\nz\n", "X\nz\n", 2, "@1,1\n-[a]↵\n-[b]↵\n+[X]\n", 2, true},
      {"a\nb\nc\nz\n", "X\nz\n", 3, "@1,1\n-[a]↵\n-[b]↵\n-[c]\n+[X]\n", 3, false},
      // Lines removed at the end, more of them than the limit.
      {"a\nb\nc\nd\n", "a\n", 2, "@2,2\n-[b]↵\n-[c]↵\n", 2, true},
  };
  for (const Case& c : cases) {
    const LineChanges result = changed_lines(c.before, c.after, c.max_lines);
    EXPECT_EQ(render(result), c.shown) << c.before << " limit " << c.max_lines;
    EXPECT_EQ(result.lines, c.lines) << c.before << " limit " << c.max_lines;
    EXPECT_EQ(result.more, c.more) << c.before << " limit " << c.max_lines;
    expect_faithful(c.before, c.after, result, c.max_lines);
  }
}

TEST(LineChanges, EveryLineChangedStopsAtTheLimit) {
  const std::string before = numbered_lines("第", 1, 2000, "行");
  const std::string after = numbered_lines("第", 1, 2000, "行。");
  const LineChanges result = changed_lines(before, after);
  ASSERT_EQ(result.changes.size(), 1u);
  const ChangedLines& change = result.changes.front();
  EXPECT_EQ(change.before_first, 1u);
  EXPECT_EQ(change.after_first, 1u);
  ASSERT_EQ(change.before.size(), 500u);
  ASSERT_EQ(change.after.size(), 500u);
  EXPECT_EQ(change.before.back(), (PiecedLine{{"第500行", false}}));
  EXPECT_EQ(change.after.back(), (PiecedLine{{"第500行", false}, {"。", true}}));
  EXPECT_EQ(result.lines, 500u);
  EXPECT_TRUE(result.more);
  expect_faithful(before, after, result, 500);
}

TEST(LineChanges, EveryOtherLineChangedGivesOneStretchEach) {
  std::string before;
  std::string after;
  for (std::size_t n = 1; n <= 2000; ++n) {
    const std::string line = std::to_string(n);
    before += line;
    before += '\n';
    after += line;
    after += n % 2 == 0 ? "!\n" : "\n";
  }
  const LineChanges result = changed_lines(before, after, 300);
  ASSERT_EQ(result.changes.size(), 300u);
  for (std::size_t s = 0; s < result.changes.size(); ++s) {
    EXPECT_EQ(result.changes[s].before_first, 2 * (s + 1));
    EXPECT_EQ(result.changes[s].after_first, 2 * (s + 1));
  }
  EXPECT_TRUE(result.more);
  expect_faithful(before, after, result, 300);
}

// A novel of seven chapters of eight body lines each. In the chapters named in
// `runs_on_from` (chapter, body line) a body line holds a 第 that no 章 follows on its
// line, so that a lazy pattern 第.*?章 that runs across line breaks merges the lines from
// there up to the next chapter line.
struct Novel {
  std::string text;
  std::set<std::size_t> vanished;  // lines wholly inside a match across lines
  struct Merge {
    std::size_t first, last;  // the line where the match starts, the chapter line where it ends
    std::string merged;       // the line they become with 第.*?章 replaced by ◆
  };
  std::vector<Merge> merges;
};

// The chapters in runs_on_from come before the last one, each once, in order.
Novel novel(const std::vector<std::pair<std::size_t, std::size_t>>& runs_on_from) {
  Novel out;
  std::size_t line_number = 0;
  for (std::size_t chapter = 1; chapter <= 7; ++chapter) {
    const std::string number = std::to_string(chapter);
    ++line_number;
    if (!out.merges.empty() && out.merges.back().last == 0) {
      out.merges.back().last = line_number;
      out.merges.back().merged += "◆ 标题";
      out.merges.back().merged += number;
    }
    out.text += "第";
    out.text += number;
    out.text += "章 标题";
    out.text += number;
    out.text += '\n';
    std::size_t runs_on = 0;
    for (const auto& [in_chapter, body] : runs_on_from) {
      if (in_chapter == chapter) runs_on = body;
    }
    for (std::size_t body = 1; body <= 8; ++body) {
      ++line_number;
      std::string line = "　　正文";
      line += number;
      line += '-';
      line += std::to_string(body);
      if (runs_on != 0 && body > runs_on) out.vanished.insert(line_number);
      if (body == runs_on) {
        out.merges.push_back({line_number, 0, line});
        out.merges.back().merged += "，";  // the next chapter line's end follows
        line += "，第二天他走了。";
      } else {
        line += "。";
      }
      out.text += line;
      out.text += '\n';
    }
  }
  return out;
}

// A pattern whose lazy match runs across line breaks merges lines: those inside a match
// show as removed, under their numbers in the text before, and each merge as one stretch
// of the lines it took into the line it became.
TEST(LineChanges, LinesMergedByAMatchAcrossLinesShowAsRemoved) {
  const Novel text = novel({{2, 3}, {4, 8}, {6, 2}});
  ASSERT_EQ(text.merges.size(), 3u);
  const std::string after = replace_pattern(text.text, {"第.*?章", "◆"});

  const LineChanges result = changed_lines(text.text, after);
  EXPECT_FALSE(result.more);
  expect_faithful(text.text, after, result, 500);
  std::set<std::size_t> wholly_removed;
  for (const ChangedLines& change : result.changes) {
    for (std::size_t n = 0; n < change.before.size(); ++n) {
      if (wholly_marked(change.before[n])) wholly_removed.insert(change.before_first + n);
    }
  }
  EXPECT_EQ(wholly_removed, text.vanished);
  for (const Novel::Merge& merge : text.merges) {
    const auto stretch = std::find_if(
        result.changes.begin(), result.changes.end(),
        [&](const ChangedLines& change) { return change.before_first == merge.first; });
    ASSERT_NE(stretch, result.changes.end()) << "merge from line " << merge.first;
    EXPECT_EQ(stretch->before.size(), merge.last - merge.first + 1) << merge.first;
    ASSERT_EQ(stretch->after.size(), 1u) << merge.first;
    EXPECT_EQ(joined(stretch->after.front()), merge.merged);
  }
}

// Merges that follow each other make one stretch, marked as one text on each side: the
// lines inside the matches still show as removed whole.
TEST(LineChanges, AdjoiningMergesShowAsOneStretch) {
  const Novel text = novel({{3, 8}, {4, 1}});
  ASSERT_EQ(text.merges.size(), 2u);
  const std::string after = replace_pattern(text.text, {"第.*?章", "◆"});

  const LineChanges result = changed_lines(text.text, after);
  expect_faithful(text.text, after, result, 500);
  const auto stretch = std::find_if(
      result.changes.begin(), result.changes.end(),
      [&](const ChangedLines& change) { return change.before_first == text.merges[0].first; });
  ASSERT_NE(stretch, result.changes.end());
  ASSERT_EQ(stretch->before.size(), text.merges[1].last - text.merges[0].first + 1);
  ASSERT_EQ(stretch->after.size(), 2u);
  EXPECT_EQ(joined(stretch->after[0]), text.merges[0].merged);
  EXPECT_EQ(joined(stretch->after[1]), text.merges[1].merged);
  for (const std::size_t line : text.vanished) {
    EXPECT_TRUE(wholly_marked(stretch->before[line - stretch->before_first])) << line;
  }
}

TEST(LineChanges, NoAgreementWithinReach) {
  // 300 lines inserted before 11 lines: within the window, the exact alignment shows
  // them as inserted, and the 11 lines as kept.
  std::string before = "x\n";
  before += numbered_lines("c", 1, 10);
  {
    std::string after = numbered_lines("n", 1, 300);
    after += before;
    static_assert(kLineResyncReach < 300 && 300 < kLineDiffWindow);
    const LineChanges result = changed_lines(before, after);
    ASSERT_EQ(result.changes.size(), 1u);
    const ChangedLines& change = result.changes.front();
    EXPECT_EQ(change.before_first, 1u);
    EXPECT_EQ(change.after_first, 1u);
    EXPECT_TRUE(change.before.empty());
    ASSERT_EQ(change.after.size(), 300u);
    for (const PiecedLine& line : change.after) EXPECT_TRUE(wholly_marked(line)) << joined(line);
    expect_faithful(before, after, result, 500);
  }
  {
    // More lines inserted than the window holds: neither the window nor the look-ahead
    // reaches past them, so the lines are paired while they last; the marks still show
    // which lines are new.
    const std::size_t inserted = kLineDiffWindow + 100;
    std::string after = numbered_lines("n", 1, inserted);
    after += before;
    const std::size_t limit = inserted + 11;
    const LineChanges result = changed_lines(before, after, limit);
    ASSERT_EQ(result.changes.size(), 1u);
    const ChangedLines& change = result.changes.front();
    ASSERT_EQ(change.before.size(), 11u);
    ASSERT_EQ(change.after.size(), inserted + 11);
    for (const PiecedLine& line : change.before) EXPECT_FALSE(wholly_marked(line)) << joined(line);
    for (std::size_t n = 0; n < change.after.size(); ++n) {
      EXPECT_EQ(wholly_marked(change.after[n]), n < inserted) << joined(change.after[n]);
    }
    EXPECT_FALSE(result.more);
    expect_faithful(before, after, result, limit);
  }

  // Lines replaced one for one beyond the look-ahead's reach: paired, one stretch.
  std::string replaced_before = numbered_lines("a", 1, 300);
  replaced_before += "end\n";
  std::string replaced_after = numbered_lines("b", 1, 300);
  replaced_after += "end\n";
  const LineChanges replaced = changed_lines(replaced_before, replaced_after);
  ASSERT_EQ(replaced.changes.size(), 1u);
  EXPECT_EQ(replaced.changes.front().before.size(), 300u);
  EXPECT_EQ(replaced.changes.front().after.size(), 300u);
  expect_faithful(replaced_before, replaced_after, replaced, 500);
}

// Seven chapters of a heading and three lines each, of which a pattern that ran across
// lines took all but the last chapter's body: the seven headings and the last three lines
// are kept, and each body before the last shows as removed whole.
TEST(LineChanges, BodiesTakenByAMatchAcrossLinesLeaveTheHeadings) {
  const std::string body = "第二天，他们早早出发。\n路上很安静。\n\n";
  std::string before;
  std::string after;
  for (std::size_t chapter = 1; chapter <= 7; ++chapter) {
    const std::string heading =
        "第" + std::to_string(chapter) + "章 标题" + std::to_string(chapter) + "\n";
    before += heading + body;
    after += heading;
  }
  after += body;

  const LineChanges result = changed_lines(before, after);
  expect_faithful(before, after, result, 500);
  EXPECT_FALSE(result.more);
  ASSERT_EQ(result.changes.size(), 6u);
  for (std::size_t chapter = 1; chapter <= 6; ++chapter) {
    const ChangedLines& change = result.changes[chapter - 1];
    EXPECT_EQ(change.before_first, 4 * chapter - 2) << chapter;
    EXPECT_EQ(change.after_first, chapter + 1) << chapter;
    ASSERT_EQ(change.before.size(), 3u) << chapter;
    EXPECT_TRUE(change.after.empty()) << chapter;
    for (const PiecedLine& line : change.before) EXPECT_TRUE(wholly_marked(line)) << chapter;
  }
}

// A million lines on each side: only the lines up to the limit are worked out, and the
// rest is compared as it lies.
TEST(LineChanges, LargeTexts) {
  const std::string before = numbered_lines("第", 1, 1000000, "行");
  {
    const std::string after = numbered_lines("第", 1, 1000000, "行。");
    const LineChanges result = changed_lines(before, after);
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_EQ(result.changes.front().before.size(), 500u);
    EXPECT_EQ(result.changes.front().after.size(), 500u);
    EXPECT_EQ(result.changes.front().after.back(), (PiecedLine{{"第500行", false}, {"。", true}}));
    EXPECT_EQ(result.lines, 500u);
    EXPECT_TRUE(result.more);
  }
  {  // everything removed
    const LineChanges result = changed_lines(before, "");
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_EQ(result.changes.front().before.size(), 500u);
    EXPECT_TRUE(result.changes.front().after.empty());
    EXPECT_TRUE(result.more);
  }
  {  // only the last line changed: its number is right
    std::string after = before;
    after.insert(after.size() - 1, "！");
    const LineChanges result = changed_lines(before, after);
    EXPECT_EQ(render(result), "@1000000,1000000\n-第1000000行\n+第1000000行[！]\n");
    EXPECT_FALSE(result.more);
  }
  {  // the limit reached early, a difference only at the end
    std::string after = before;
    after.replace(0, std::string_view("第").size(), "弟");
    after.insert(after.size() - 1, "！");
    const LineChanges result = changed_lines(before, after, 1);
    EXPECT_EQ(render(result), "@1,1\n-[第]1行\n+[弟]1行\n");
    EXPECT_TRUE(result.more);
  }
}

// The start of the character at or before `at`.
std::size_t character_start(const std::string& text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
    --at;
  }
  return at;
}

// Random texts of a few kinds of lines, with random edits of lines, line breaks and
// characters: the changes always account for the difference, at any limit.
TEST(LineChanges, RandomEditsAreAccountedFor) {
  std::mt19937 random(20240517);
  const std::vector<std::string> kinds = {"", "a", "b", "ab", "甲", "乙丙", "  ", "第一章", "x"};
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string before;
    for (std::size_t n = pick(12); n > 0; --n) {
      before += kinds[pick(kinds.size())];
      before += '\n';
    }
    if (!before.empty() && pick(3) == 0) before.pop_back();
    std::string after = before;
    for (std::size_t edits = pick(4); edits > 0; --edits) {
      const std::size_t at = character_start(after, pick(after.size() + 1));
      switch (pick(4)) {
        case 0:  // a piece of text, perhaps with a line break
          after.insert(at, kinds[pick(kinds.size())]);
          if (pick(2) == 0) after.insert(at, "\n");
          break;
        case 1:  // a few characters removed, line breaks among them
          after.erase(at, character_start(after, std::min(after.size(), at + 1 + pick(6))) - at);
          break;
        case 2: {  // two lines merged
          const std::size_t found = after.find('\n', at);
          if (found != std::string::npos) after.erase(found, 1);
          break;
        }
        default:  // the final line break removed or added
          if (!after.empty() && after.back() == '\n') {
            after.pop_back();
          } else {
            after += '\n';
          }
      }
    }
    for (const std::size_t max_lines : {std::size_t{1}, std::size_t{3}, std::size_t{500}}) {
      const LineChanges result = changed_lines(before, after, max_lines);
      expect_faithful(before, after, result, max_lines);
      if (max_lines == 500) {
        EXPECT_FALSE(result.more);
      }
      EXPECT_EQ(result.changes.empty() && !result.more, before == after);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace quillmere
