// One file, every way the run can take it: the same outcome, counts and copy whether the
// rules stream through the file as it is read, the whole text goes through the shared
// filter of many rules, an observer wants the texts (as the preview does), or nothing is
// written (a dry run).
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_run.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::write_bytes;

// The ways through a file the run chooses between.
struct Configuration {
  const char* name;
  // The case's rules between rules that never occur, enough of them that the rules are
  // too many to stream: the whole text is read and the shared filter picks the rules.
  bool many_rules = false;
  bool wants_texts = false;  // the observer asks for the texts before and after
  bool write_copies = true;
};

// With the case's own rules (at most eight) plain and extended rules stream through the
// file as it is read; patterns always take the whole text.
constexpr Configuration kConfigurations[] = {
    {.name = "few rules: streamed"},
    {.name = "many rules", .many_rules = true},
    {.name = "preview: texts wanted, dry run", .wants_texts = true, .write_copies = false},
    {.name = "texts wanted with a copy", .wants_texts = true},
    {.name = "dry run", .write_copies = false},
    {.name = "many rules, dry run", .many_rules = true, .write_copies = false},
};

// Rules whose find texts occur in no case's text, before and after the case's own rules;
// with a case of one rule that makes nine.
constexpr std::size_t kPaddingEachSide = 4;

RuleSet padded(const RuleSet& rules) {
  RuleSet all;
  const auto never = [&all](std::size_t n) {
    all.push_back({"〔从不出现" + std::to_string(n) + "〕", "〔也不出现〕"});
  };
  for (std::size_t n = 0; n < kPaddingEachSide; ++n) never(n);
  all.insert(all.end(), rules.begin(), rules.end());
  for (std::size_t n = 0; n < kPaddingEachSide; ++n) never(kPaddingEachSide + n);
  return all;
}

std::vector<std::size_t> padded(const std::vector<std::size_t>& counts) {
  if (counts.empty()) return counts;  // a file that was not read counts nothing
  std::vector<std::size_t> all(kPaddingEachSide, 0);
  all.insert(all.end(), counts.begin(), counts.end());
  all.insert(all.end(), kPaddingEachSide, 0);
  return all;
}

// The working text a copy stands for: without its byte-order mark, LF line breaks.
std::string text_of_copy(std::string_view copy) {
  if (copy.starts_with("\xEF\xBB\xBF")) copy.remove_prefix(3);
  std::string text;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    if (copy[i] == '\r' && i + 1 < copy.size() && copy[i + 1] == '\n') continue;
    text += copy[i];
  }
  return text;
}

// Records the texts the run hands over, when it is asked to.
class TextsObserver : public RunObserver {
 public:
  explicit TextsObserver(bool wants) : wants_(wants) {}
  bool wants_texts() const override { return wants_; }
  void file_texts(std::size_t, std::string_view text_before, std::string_view text_after) override {
    ++calls;
    before = text_before;
    after = text_after;
  }

  int calls = 0;
  std::string before, after;

 private:
  bool wants_;
};

struct PipelineCase {
  const char* name;
  std::string bytes;  // of the file
  SearchMode mode;
  RuleSet rules;
  FileResult result;
  const char* encoding;              // the read encoding's label; nullptr when not read
  std::vector<std::size_t> counts;   // per rule; empty when the file was not read
  std::optional<std::string> copy;   // the copy's bytes; nothing when no copy is made
};

// 262144 bytes: the pieces in which a file is read and streamed.
constexpr std::size_t kReadPiece = 256 * 1024;

const PipelineCase kCases[] = {
    {"UTF-8", "甲乙\n", SearchMode::plain, {{"甲", "丙"}}, FileResult::changed, "UTF-8", {1},
     "丙乙\r\n"},
    {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "a\nb", SearchMode::plain, {{"a", "c"}},
     FileResult::changed, "UTF-8 (BOM)", {1}, "\xEF\xBB\xBF" "c\r\nb"},
    {"UTF-8 with a byte-order mark, \"^\" at its first line", "\xEF\xBB\xBF" "a\nb",
     SearchMode::pattern, {{"^a", "c"}}, FileResult::changed, "UTF-8 (BOM)", {1},
     "\xEF\xBB\xBF" "c\r\nb"},
    {"GBK", "\xD6\xD0" "a\r\n", SearchMode::plain, {{"中", "文"}}, FileResult::changed, "GBK",
     {1}, "文a\r\n"},
    // Every byte sequence iconv's GB2312 table takes, its GBK table takes too (compared
    // pair by pair: none is GB2312's only), so no file is read as GB2312 unless GBK is not
    // tried first. A1 A4 is one of the two pairs the tables read differently (GBK U+00B7, GB2312
    // U+30FB), so the copy shows which table read it.
    {"GB2312 bytes are read as GBK, which comes first", "\xA1\xA4\xD6\xD0\n",
     SearchMode::plain, {{"中", "文"}}, FileResult::changed, "GBK", {1},
     "\xC2\xB7" "文\r\n"},
    {"GB2312 bytes that no rule changes", "\xA1\xA4\xD6\xD0\n", SearchMode::pattern,
     {{"z", "y"}}, FileResult::unchanged, "GBK", {0}, "\xC2\xB7" "中\r\n"},
    {"UTF-16LE with a byte-order mark", std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10),
     SearchMode::plain, {{"a", "x"}}, FileResult::changed, "UTF-16LE", {1}, "x\r\nb"},
    {"UTF-16BE with a byte-order mark, a lone CR", std::string("\xFE\xFF\0a\0\r\0b", 8),
     SearchMode::plain, {{"b", "y"}}, FileResult::changed, "UTF-16BE", {1}, "a\r\ny"},
    {"UTF-16 without a mark: little-endian", std::string("\x91\x03\x3D\xD8\x01\xDE", 6),
     SearchMode::plain, {{"😁", "!"}}, FileResult::changed, "UTF-16LE", {1}, "\xCE\x91!"},  // Α!
    // Valid UTF-8 too, streamed through the rules before its NULs make it UTF-16.
    {"UTF-16BE without a mark, by its NULs", std::string("\0a\0b\0\n", 6), SearchMode::plain,
     {{"b", "y"}}, FileResult::changed, "UTF-16BE", {1}, "ay\r\n"},
    {"GB18030's four-byte forms", "\x81\x30\x81\x30\x95\x32\x82\x36", SearchMode::plain,
     {{"𠀀", "!"}}, FileResult::changed, "GB18030", {1}, "\u0080!"},
    {"CR LF, lone CR and LF all become CR LF", "a\r\nb\rc\nd\r", SearchMode::plain,
     {{"b", "B"}}, FileResult::changed, "UTF-8", {1}, "a\r\nB\r\nc\r\nd\r\n"},
    {"an extended rule finds every kind of line break", "a\r\nb\rc\n", SearchMode::extended,
     {{"\\n", "|"}}, FileResult::changed, "UTF-8", {3}, "a|b|c|"},
    {"an extended rule inserts a line break", "a\tb", SearchMode::extended, {{"\\t", "\\n"}},
     FileResult::changed, "UTF-8", {1}, "a\r\nb"},
    {"only the line breaks differ from the copy", "z\nz\r", SearchMode::plain, {{"a", "b"}},
     FileResult::unchanged, "UTF-8", {0}, "z\r\nz\r\n"},
    {"empty file", "", SearchMode::plain, {{"a", "b"}}, FileResult::unchanged, "UTF-8", {0}, ""},
    {"empty file, pattern", "", SearchMode::pattern, {{"a", "b"}}, FileResult::unchanged,
     "UTF-8", {0}, ""},
    {"invalid in every encoding", std::string("\x91\x03\x3D", 3), SearchMode::plain,
     {{"a", "b"}}, FileResult::undecodable, nullptr, {}, std::nullopt},
    {"invalid in every encoding, pattern", std::string("\x91\x03\x3D", 3), SearchMode::pattern,
     {{"a", "b"}}, FileResult::undecodable, nullptr, {}, std::nullopt},
    // The result is the start of the unchanged text: only its length tells them apart
    // (with the padding, nine rules whose copy is "abx" and that count as changed).
    {"shrinks to a start of the text", "abxyz", SearchMode::plain, {{"xyz", "x"}},
     FileResult::changed, "UTF-8", {1}, "abx"},
    {"shrinks to a start of the text, extended", "abxyz", SearchMode::extended, {{"xyz", "x"}},
     FileResult::changed, "UTF-8", {1}, "abx"},
    {"shrinks inside the text", "xyzab", SearchMode::plain, {{"xyz", "x"}},
     FileResult::changed, "UTF-8", {1}, "xab"},
    {"grows", "ab", SearchMode::plain, {{"b", "bcd"}}, FileResult::changed, "UTF-8", {1},
     "abcd"},
    {"grows at the start", "ab", SearchMode::plain, {{"a", "aa"}}, FileResult::changed,
     "UTF-8", {1}, "aab"},
    {"shrinks to nothing", "a", SearchMode::pattern, {{"a(b?)", "\\1"}}, FileResult::changed,
     "UTF-8", {1}, ""},
    {"changes back to the original", "a\n", SearchMode::plain, {{"a", "b"}, {"b", "a"}},
     FileResult::unchanged, "UTF-8", {1, 1}, "a\r\n"},
    {"changes back to the original, extended", "a\n", SearchMode::extended,
     {{"a", "b"}, {"b", "a"}}, FileResult::unchanged, "UTF-8", {1, 1}, "a\r\n"},
    {"changes back to the original, pattern", "a\n", SearchMode::pattern,
     {{"a", "b"}, {"b", "a"}}, FileResult::unchanged, "UTF-8", {1, 1}, "a\r\n"},
    {"changes back to the original, GBK", "\xD6\xD0\n", SearchMode::plain,
     {{"中", "文"}, {"文", "中"}}, FileResult::unchanged, "GBK", {1, 1}, "中\r\n"},
    // The second rule's find text occurs only in what the first one inserts.
    {"a rule that never occurs, a skipped rule, a rule on inserted text", "甲\n",
     SearchMode::plain, {{"乙", "丁"}, {"", "x"}, {"甲", "乙"}, {"乙", "丙"}, {"丙", ""}},
     FileResult::changed, "UTF-8", {0, 0, 1, 1, 0}, "丙\r\n"},
    {"nothing occurs", "zzz\n", SearchMode::plain, {{"a", "b"}}, FileResult::unchanged,
     "UTF-8", {0}, "zzz\r\n"},
    {"numbering", "x x x", SearchMode::pattern, {{"x", "{countzhcn}"}}, FileResult::changed,
     "UTF-8", {3}, "一 二 三"},
    {"only a later rule replaces", "abc\n", SearchMode::plain, {{"q", "r"}, {"c", "C"}},
     FileResult::changed, "UTF-8", {0, 1}, "abC\r\n"},
    // The rule members: counts at each rule's place, between plain rules in a chain.
    {"a disabled rule, a delete rule, a case-insensitive whole word", "Ab ab abc x\n",
     SearchMode::plain,
     {{.find = "x", .replace = "y", .enabled = false},
      {.find = "x", .replace = "", .deletes = true},
      {.find = "AB", .replace = "-", .match_case = false, .whole_word = true},
      {"c", "C"}},
     FileResult::changed, "UTF-8", {0, 1, 2, 1}, "- - abC \r\n"},
    {"a rule's own mode in a run of another", "a1 a1\n", SearchMode::plain,
     {{.find = "\\d", .replace = "#", .mode = SearchMode::pattern}, {"#", "!"}},
     FileResult::changed, "UTF-8", {2, 2}, "a! a!\r\n"},
    // A long file: UTF-8 fails only in its second piece, after the first was streamed.
    {"GBK, a pair across the read pieces", std::string(kReadPiece - 1, 'x') + "\xD6\xD0\n",
     SearchMode::plain, {{"中", "文"}}, FileResult::changed, "GBK", {1},
     std::string(kReadPiece - 1, 'x') + "文\r\n"},
    {"UTF-8, CR LF across the read pieces", std::string(kReadPiece - 1, 'x') + "\r\n甲",
     SearchMode::plain, {{"甲", "乙"}}, FileResult::changed, "UTF-8", {1},
     std::string(kReadPiece - 1, 'x') + "\r\n乙"},
};

TEST(PipelineConfigurations, EveryWayThroughAFileGivesTheSameOutcomeCountsAndCopy) {
  for (const PipelineCase& c : kCases) {
    ASSERT_LE(c.rules.size(), 8u) << c.name << ": too many rules to stream";
    for (const Configuration& config : kConfigurations) {
      SCOPED_TRACE(std::string(c.name) + " / " + config.name);
      testing::TempDir dir;
      const std::string path = dir.file("in.txt");
      const std::string copy_path = dir.file("inOK.txt");
      write_bytes(path, c.bytes);
      ConversionOptions options;
      options.mode = c.mode;
      options.write_copies = config.write_copies;
      TextsObserver observer(config.wants_texts);
      const RuleSet rules = config.many_rules ? padded(c.rules) : c.rules;
      const RunSummary summary = convert_files({path}, rules, options, observer);

      ASSERT_EQ(summary.files.size(), 1u);
      const FileOutcome& file = summary.files[0];
      EXPECT_EQ(file.result, c.result);
      EXPECT_FALSE(file.failure.has_value());
      if (c.encoding) {
        ASSERT_TRUE(file.encoding.has_value());
        EXPECT_STREQ(read_encoding_label(*file.encoding), c.encoding);
      } else {
        EXPECT_FALSE(file.encoding.has_value());
      }
      EXPECT_EQ(file.replacements_by_rule, config.many_rules ? padded(c.counts) : c.counts);

      if (config.write_copies && c.copy) {
        ASSERT_TRUE(std::filesystem::exists(copy_path));
        EXPECT_EQ(read_bytes(copy_path), *c.copy);
      } else {
        EXPECT_FALSE(std::filesystem::exists(copy_path));
      }
      // Whatever the copy holds, the texts handed over say as much, and the result says
      // whether they differ.
      if (config.wants_texts && c.copy) {
        ASSERT_EQ(observer.calls, 1);
        EXPECT_EQ(observer.after, text_of_copy(*c.copy));
        EXPECT_EQ(observer.before != observer.after, c.result == FileResult::changed);
      } else {
        EXPECT_EQ(observer.calls, 0);
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
