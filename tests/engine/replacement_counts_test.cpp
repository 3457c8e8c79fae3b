// How many replacements each rule makes, counted on the text as it stands when it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "support/crlf_text.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::with_crlf;
using testing::write_bytes;

// One single-file conversion: the rules run in order over text, and counts holds one entry per
// rule, with a skipped rule counted as zero.
struct CountCase {
  const char* name;
  SearchMode mode;
  RuleSet rules;
  std::string text;
  std::vector<std::size_t> counts;
  std::string copy;  // the copy's text, LF line breaks
};

TEST(ReplacementCounts, EachRuleCountsWhatItReplaced) {
  // There are 65535 bytes, so the 'a' of "ab" sits at offset 65535 and its 'b' at 65536, on either
  // side of a 64 KiB boundary.
  const std::string long_run(64 * 1024 - 1, 'x');  // "ab" across the pieces of the stream
  // In "ab", a→b gives "bb" (1), then b→c replaces both (2). Plain finds do not overlap, so "aa"
  // matches "aaaaa" at 0 and 2 and leaves the last 'a'. On "abba", b* matches empty at 0, "bb",
  // then empty at 3 and at the end: 4.
  const CountCase cases[] = {
      {"chained plain rules", SearchMode::plain, {{"a", "b"}, {"b", "c"}}, "ab", {1, 2}, "cc"},
      {"without overlap", SearchMode::plain, {{"aa", "-"}}, "aaaaa", {2}, "--a"},
      {"skipped rules count nothing", SearchMode::plain, {{"", "x"}, {"a", ""}, {"a", "b"}},
       "aa", {0, 0, 2}, "bb"},
      {"an occurrence across pieces", SearchMode::plain, {{"ab", "!"}}, long_run + "ab" + long_run,
       {1}, long_run + "!" + long_run},
      {"a rule sees what the one before made", SearchMode::pattern, {{"a", "aa"}, {"a", "b"}}, "a",
       {1, 2}, "bb"},
      {"empty matches count", SearchMode::pattern, {{"x*", "-"}}, "ab", {3}, "-a-b-"},
      {"empty and non-empty matches", SearchMode::pattern, {{"b*", "-"}}, "abba", {4}, "-a--a-"},
      {"numbering", SearchMode::pattern, {{"\\d+", "{counter}"}, {"z", "y"}}, "a1b22c33", {3, 0},
       "a1b2c3"},
      {"a pattern across lines", SearchMode::pattern, {{"(?s)第.*?章", "章"}},
       "第一\n正文\n第二章\n", {1}, "章\n"},
      {"extended escapes", SearchMode::extended, {{"\\n", "\\t"}, {"\\t", "|"}}, "a\nb\nc",
       {2, 2}, "a|b|c"},
      {"no match anywhere", SearchMode::pattern, {{"q", "r"}}, "abc", {0}, "abc"},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, so every copy read comes from its own run.
    testing::TempDir dir;
    write_bytes(dir.file("in.txt"), c.text);
    ConversionOptions options;
    options.mode = c.mode;
    RunObserver quiet;
    const RunSummary summary = convert_files({dir.file("in.txt")}, c.rules, options, quiet);
    ASSERT_EQ(summary.files.size(), 1u);
    const FileOutcome& file = summary.files[0];
    ASSERT_TRUE(file.converted()) << (file.failure ? technical_text(*file.failure) : "");
    EXPECT_EQ(file.replacements_by_rule, c.counts);
    std::size_t total = 0;
    for (std::size_t n : c.counts) total += n;
    // Both the file's total and the run's total equal the sum of the per-rule counts.
    EXPECT_EQ(file.replacements(), total);
    EXPECT_EQ(summary.replacements(), total);
    // The copy is written beside the input as inOK.txt with CR LF breaks, so the expected LF text
    // is converted before comparing.
    EXPECT_EQ(read_bytes(dir.file("inOK.txt")), with_crlf(c.copy));
  }
}

// Several workers count as one does.
TEST(ReplacementCounts, TheSameWhateverTheWorkers) {
  // File i holds i 'a's then "b": a→x replaces i of them, and "xb"→y matches once when i is 1 or
  // more, but never in f0, which is just "b".
  testing::TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 8; ++i) {
    paths.push_back(dir.file("f" + std::to_string(i) + ".txt"));
    write_bytes(paths.back(), std::string(static_cast<std::size_t>(i), 'a') + "b");
  }
  // One worker and four must give identical counts, each at its own path's position.
  for (const unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    ConversionOptions options;
    options.workers = workers;
    RunObserver quiet;
    const RunSummary summary = convert_files(paths, {{"a", "x"}, {"xb", "y"}}, options, quiet);
    ASSERT_EQ(summary.files.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(summary.files[i].replacements_by_rule,
                (std::vector<std::size_t>{i, i == 0 ? 0u : 1u}))
          << i;
    }
    // 0+1+…+7 = 28 from the first rule, plus 7 from the second.
    EXPECT_EQ(summary.replacements(), 28u + 7u);
  }
}

}  // namespace
}  // namespace quillmere
