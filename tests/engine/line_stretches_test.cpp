// Big files read in stretches of whole lines that several threads work on at once: the
// stretches themselves, and whole conversions that must come out as the same conversion
// read piece by piece does (an observer that wants the texts keeps a file on that way).
#include "engine/line_stretches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/file_converter.h"
#include "engine/pattern_replace.h"
#include "text/line_breaks.h"
#include "text/work_pool.h"
#include "support/crlf_text.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::write_bytes;

// Lines of Chinese and Latin words of `size` bytes or a little more, each ended by `eol`
// (or, with an empty `eol`, by CR LF, LF and a lone CR in turn).
std::string lines_of(std::size_t size, std::string_view eol, unsigned seed = 7) {
  static const char* const kWords[] = {"甲", "乙", "丙", "的", "我们", "时间", "hello",
                                       "world", "，", "。", " ", "１２３", "2026"};
  static const char* const kBreaks[] = {"\r\n", "\n", "\r"};
  std::mt19937 random(seed);
  std::string text;
  for (std::size_t line = 0; text.size() < size; ++line) {
    const std::size_t words = 3 + random() % 40;
    for (std::size_t w = 0; w < words; ++w) text += kWords[random() % std::size(kWords)];
    text += eol.empty() ? std::string_view(kBreaks[line % 3]) : eol;
  }
  return text;
}

constexpr std::size_t kBig = kStretchedFrom + (1u << 20);

// Gives the stretches' texts back as they came, and keeps what it took in order.
class KeepingWork : public StretchWork {
 public:
  bool takes_crlf_bytes() const override { return false; }
  void work(std::string_view text, StretchResult& result) const override {
    result.room.assign(text);
    result.bytes = result.room;
  }
  bool take(const StretchResult& result, double fraction) override {
    EXPECT_GE(fraction, last_fraction);
    last_fraction = fraction;
    taken.push_back(std::string(result.bytes));
    return taken.size() < give_up_after;
  }

  std::vector<std::string> taken;
  double last_fraction = 0;
  std::size_t give_up_after = SIZE_MAX;
};

TEST(LineStretches, StretchesEndAfterLineBreaksAndJoinToTheUnifiedText) {
  testing::TempDir dir;
  const std::string text = lines_of(kBig, "");
  write_bytes(dir.file("in.txt"), text);
  FileReader file(dir.file("in.txt"));
  std::string first(1000, '\0');
  first.resize(file.read(first.data(), first.size()));
  KeepingWork work;
  NulCensus census;
  ASSERT_TRUE(read_in_stretches(file, first, first.size(), Encoding::utf8, work, &census));

  std::string joined;
  for (std::size_t i = 0; i < work.taken.size(); ++i) {
    if (i + 1 < work.taken.size()) {
      EXPECT_EQ(work.taken[i].back(), '\n') << i;
    }
    joined += work.taken[i];
  }
  std::string unified = text;
  unify_line_breaks(unified);
  EXPECT_EQ(joined, unified);
  EXPECT_GT(work.taken.size(), 8u);
  EXPECT_FALSE(census.utf16_order().has_value());
}

TEST(LineStretches, ABadStretchStopsTheTextAndAGivenUpFileStopsReading) {
  testing::TempDir dir;
  std::string text = lines_of(kBig, "\n");
  text.insert(text.size() - 1000, "\xFF");
  write_bytes(dir.file("bad.txt"), text);
  {
    FileReader file(dir.file("bad.txt"));
    KeepingWork work;
    EXPECT_FALSE(read_in_stretches(file, {}, 0, Encoding::utf8, work, nullptr));
    EXPECT_GT(work.taken.size(), 1u);  // the stretches before it were taken
  }
  {
    FileReader file(dir.file("bad.txt"));
    KeepingWork work;
    work.give_up_after = 2;
    EXPECT_TRUE(read_in_stretches(file, {}, 0, Encoding::utf8, work, nullptr));
    EXPECT_EQ(work.taken.size(), 2u);
  }
}

TEST(WorkPool, EveryTaskRunsAndTheFirstFailureComesOutOfWait) {
  WorkPool pool(3);
  std::vector<int> done(100, 0);
  TaskGroup group(pool);
  for (int& d : done) group.run([&d] { d = 1; });
  group.wait();
  for (int d : done) EXPECT_EQ(d, 1);
  group.run([] { throw std::runtime_error("stretch"); });
  group.run([] {});
  EXPECT_THROW(group.wait(), std::runtime_error);
  group.run([] {});
  EXPECT_NO_THROW(group.wait());  // the failure came out once
}

// Tasks handed over together; a group's wait ends with its own tasks, while another
// group's still hold threads, and the held group's wait ends once they are done.
TEST(WorkPool, GroupsGivenTheirTasksAtOnceAreWaitedForOnTheirOwn) {
  WorkPool pool(3);
  std::atomic<bool> released{false};
  std::atomic<int> held_done{0};
  std::vector<std::function<void()>> tasks;
  TaskGroup held(pool);
  for (int i = 0; i < 2; ++i) {
    tasks.emplace_back([&] {
      while (!released) std::this_thread::yield();
      ++held_done;
    });
  }
  held.run_all(tasks);
  EXPECT_TRUE(tasks.empty());
  std::vector<int> done(200, 0);
  TaskGroup quick(pool);
  for (int& d : done) tasks.emplace_back([&d] { d = 1; });
  quick.run_all(tasks);
  quick.wait();
  for (int d : done) EXPECT_EQ(d, 1);
  EXPECT_EQ(held_done, 0);
  released = true;
  held.wait();
  EXPECT_EQ(held_done, 2);
}

// A big file through a whole conversion, read in stretches, and again piece by piece.
struct BigCase {
  const char* name;
  std::string bytes;
  RuleSet rules;
  SearchMode mode = SearchMode::plain;
  OutputEncoding output = OutputEncoding::utf8;
  LineBreakChoice breaks = LineBreakChoice::crlf;
  bool write_copies = true;
  ReadChoice read = ReadChoice::automatic;
};

struct Result {
  FileOutcome outcome;
  std::optional<std::string> copy;
};

class TextsWanted : public RunObserver {
 public:
  bool wants_texts() const override { return true; }
  void file_texts(std::size_t, std::string_view, std::string_view) override {}
};

Result convert_big(const BigCase& c, bool piece_by_piece) {
  testing::TempDir dir;
  write_bytes(dir.file("in.txt"), c.bytes);
  ConversionOptions options;
  options.mode = c.mode;
  options.output_encoding = c.output;
  options.line_breaks = c.breaks;
  options.write_copies = c.write_copies;
  options.read_choice = c.read;
  RunObserver quiet;
  TextsWanted texts;
  RunSummary summary =
      convert_files({dir.file("in.txt")}, c.rules, options, piece_by_piece ? texts : quiet);
  Result result{summary.files.at(0), std::nullopt};
  if (std::filesystem::exists(dir.file("inOK.txt"))) result.copy = read_bytes(dir.file("inOK.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            result.copy ? 2 : 1)
      << "no temporary file is left";
  return result;
}

RuleSet glossary_around(RuleSet rules) {
  RuleSet all;
  for (int n = 0; n < 10; ++n) all.push_back({"〔从不出现" + std::to_string(n) + "〕", "x"});
  all.insert(all.end(), rules.begin(), rules.end());
  return all;
}

std::string with_late_byte(std::string text, std::string_view bytes) {
  text.insert(text.size() - 100, bytes);
  return text;
}

// Lines of `pair` (a character of a legacy set) between Latin letters.
std::string lines_with(std::string_view pair, std::size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; ++line)
    text += std::string(line % 7, 'a') + std::string(pair) + " hello" + (line % 3 ? "\r\n" : "\n");
  return text;
}

// 甲乙 in GBK, lines of them.
std::string gbk_lines(std::size_t size) { return lines_with("\xBC\xD7\xD2\xD2", size); }

// Latin lines of `size` bytes or a little more, with LF.
std::string ascii_lines(std::size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; ++line)
    text += "hello world " + std::to_string(line) + (line % 5 == 4 ? "\r\n" : "\n");
  return text;
}

std::string utf16le_of_ascii(std::string_view ascii) {
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

TEST(LineStretches, ABigFileComesOutAsItDoesReadPieceByPiece) {
  const RuleSet three = {{"甲", "乙"}, {"乙", "丙"}, {"hello", "HELLO"}};
  const std::string crlf = lines_of(kBig, "\r\n");
  const BigCase cases[] = {
      {"three rules, CR LF", crlf, three},
      {"three rules, every kind of line break, LF copy", lines_of(kBig, ""), three,
       SearchMode::plain, OutputEncoding::utf8, LineBreakChoice::lf},
      {"no rule, CR LF: the bytes as they are", crlf, {}},
      {"a line longer than the blocks", lines_of(2u << 20, "\r\n") + std::string(3u << 20, 'x') +
           "\r\n" + lines_of(2u << 20, "\r\n", 8), three},
      {"no rule, a byte-order mark, mixed breaks", "\xEF\xBB\xBF" + lines_of(kBig, ""), {}},
      {"a rule that changes the text back", crlf, {{"甲", "丁"}, {"丁", "甲"}}},
      {"rules that grow and shrink the text", crlf, {{"甲", "甲甲甲甲"}, {"hello", ""}}},
      {"many rules: the shared look, a rule on inserted text", crlf,
       glossary_around({{"甲", "〔新〕"}, {"〔新〕", "戊"}, {"world", "W"}})},
      {"an extended rule inserts line breaks", crlf, {{"。", "\\n\\n"}}, SearchMode::extended},
      {"a find text across a line break: piece by piece", crlf, {{"\\n甲", "\\n#"}},
       SearchMode::extended},
      {"GBK", gbk_lines(kBig), {{"甲", "丙"}}},
      {"GBK copy", crlf, three, SearchMode::plain, OutputEncoding::gbk},
      {"dry run", crlf, three, SearchMode::plain, OutputEncoding::utf8, LineBreakChoice::crlf,
       false},
      {"GB18030 chosen: its four-byte forms", lines_with("\x81\x30\x81\x30\xBC\xD7", kBig),
       {{"甲", "乙"}, {"\u0080", "<>"}}, SearchMode::plain, OutputEncoding::utf8,
       LineBreakChoice::crlf, true, ReadChoice::gb18030},
      {"Big5 chosen", lines_with("\xA5\xD2", kBig), {{"甲", "乙"}}, SearchMode::plain,
       OutputEncoding::utf8, LineBreakChoice::source, true, ReadChoice::big5},
      {"Big5 chosen, not Big5 late", with_late_byte(lines_with("\xA5\xD2", kBig), "\x80"),
       {{"甲", "乙"}}, SearchMode::plain, OutputEncoding::utf8, LineBreakChoice::crlf, true,
       ReadChoice::big5},
      {"UTF-8 until late, then GBK", with_late_byte(ascii_lines(kBig), "\xD2\xD2"), three},
      {"fits no encoding late", with_late_byte(crlf, "\xFF"), three},
      {"UTF-16LE without a mark, by its NULs", utf16le_of_ascii(ascii_lines(kBig / 2)),
       {{"hello", "HELLO"}}},
  };
  for (const BigCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Result stretched = convert_big(c, false);
    const Result pieces = convert_big(c, true);
    EXPECT_EQ(stretched.outcome.result, pieces.outcome.result);
    EXPECT_EQ(stretched.outcome.encoding, pieces.outcome.encoding);
    EXPECT_EQ(stretched.outcome.replacements_by_rule, pieces.outcome.replacements_by_rule);
    EXPECT_EQ(stretched.copy.has_value(), pieces.copy.has_value());
    if (stretched.copy && pieces.copy) {
      EXPECT_TRUE(*stretched.copy == *pieces.copy);
    }
  }
}

// The same outcome above could be the same fault twice: one case against its own count.
TEST(LineStretches, ThreeRulesOnABigFileCountAndReplaceEveryOccurrence) {
  BigCase c{"three rules", lines_of(kBig, "\r\n"), {{"甲", "乙"}, {"乙", "丙"}, {"hello", "HELLO"}}};
  std::string expected = c.bytes;
  std::vector<std::size_t> counts;
  for (const Rule& rule : c.rules) {
    std::size_t n = 0;
    for (std::size_t at = expected.find(rule.find); at != std::string::npos;
         at = expected.find(rule.find, at + rule.replace.size())) {
      expected.replace(at, rule.find.size(), rule.replace);
      ++n;
    }
    counts.push_back(n);
  }
  const Result result = convert_big(c, false);
  EXPECT_EQ(result.outcome.result, FileResult::changed);
  EXPECT_EQ(result.outcome.replacements_by_rule, counts);
  ASSERT_TRUE(result.copy.has_value());
  EXPECT_TRUE(*result.copy == expected);
}

// A watch that gives the file up part-way: no outcome, and no copy.
class GivingUp : public FileWatch {
 public:
  bool progress(double fraction) override { return fraction < 0.3; }
};

TEST(LineStretches, ABigFileGivenUpPartWayLeavesNoCopy) {
  testing::TempDir dir;
  write_bytes(dir.file("in.txt"), lines_of(kBig, "\r\n"));
  const RuleSet rules = {{"甲", "乙"}};
  FileConverter converter(rules, ConversionOptions{});
  GivingUp watch;
  EXPECT_FALSE(converter.convert(dir.file("in.txt"), dir.file("inOK.txt"), &watch).has_value());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

TEST(PatternRules, WhatKeepsToLinesIsToldFromThePatternsText) {
  struct Case {
    const char* find;
    const char* replace;
    bool keeps;
  };
  const Case cases[] = {
      {"(\\d+)", "<\\1>", true},
      {"\\bhello\\b|world", "x", true},
      {"^第", "#", true},  // "^" after the LF a stretch begins behind
      {"[a-z0-9_]+", "w", true},
      {"[]a]", "", true},
      {"(a)(?=b)(?!c)\\1", "", true},
      {"\\d*", "#", true},  // empty matches too
      {"a.b", "", false},    // "." takes line breaks
      {"a$", "", false},
      {"[^a]", "", false},
      {"\\s", "", false},
      {"\\D", "", false},
      {"\\n", "", false},
      {"a\\\nb", "", false},  // an escaped line break is one
      {"\\x0a", "", false},
      {"\\12", "", false},  // an octal LF, not the twelfth group
      {"(?<=a)b", "", false},
      {"(?s)a", "", false},
      {"(*CR)a", "", false},
      {"[[:space:]]", "", false},
      {"\\p{Cc}", "", false},
      {"\\Aa", "", false},
      {"a\\z", "", false},
      {"x", "{counter}", false},  // numbering goes on from stretch to stretch
      {"[a", "", false},
      {"[\\t-z]", "", false},  // a range from TAB runs over LF
      {"[\x01-z]", "", false},
      {"[]x\t-z]+", "", false},
      {"[\\a-\\t]", "", false},  // kept out though it stops short of LF
      {"[!-~]", "", true},
      {"[a-c-z]", "", true},  // "-" just past a range stands for itself
      {"[\t-]", "", true},      // and so does one last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.find);
    EXPECT_EQ(rule_keeps_to_lines(Rule{c.find, c.replace}), c.keeps);
  }
  EXPECT_TRUE(rule_keeps_to_lines(Rule{"a.b", ""}, PatternText::literal));
  EXPECT_FALSE(rule_keeps_to_lines(Rule{"a\nb", ""}, PatternText::literal));
}

// The rules applied one after the other to the whole text, as the reference.
std::string applied_whole(std::string text, const RuleSet& rules, std::vector<std::size_t>& counts) {
  unify_line_breaks(text);
  for (const Rule& rule : rules) {
    PatternRule compiled(rule);
    if (auto replaced = compiled.apply(text)) text = std::move(*replaced);
    counts.push_back(compiled.matches());
  }
  return testing::with_crlf(text);
}

TEST(LineStretches, PatternRulesOnABigTextMatchAsOnTheWholeText) {
  const std::string text = lines_of(kBig, "") + "hello 1";
  const RuleSet cases[] = {
      {{"(\\d+)", "<\\1>"}, {"\\bhello\\b", "hi"}},
      {{"\\d*", "#"}},  // an empty match wherever no digit stands, at every stretch's end too
      {{"^", ">"}},     // at every line's start, after the last LF as well
      {{"^第.+?章", "x"}, {"(甲)(乙)", "\\2\\1"}},  // the first works on the whole text
      {{.find = "HELLO", .replace = "h", .match_case = false},
       {.find = "world", .replace = "w", .whole_word = true}},
  };
  for (const RuleSet& rules : cases) {
    SCOPED_TRACE(rules.front().find);
    std::vector<std::size_t> counts;
    const std::string expected = applied_whole(text, rules, counts);
    BigCase c{"pattern", text, rules, SearchMode::pattern};
    const Result result = convert_big(c, false);
    EXPECT_EQ(result.outcome.replacements_by_rule, counts);
    ASSERT_TRUE(result.copy.has_value());
    EXPECT_TRUE(*result.copy == expected);
  }
}

}  // namespace
}  // namespace quillmere
