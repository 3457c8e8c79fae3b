// The conversion run as data: each file's outcome, the observer's order, the copies.
#include "engine/conversion_run.h"
#include "engine/pattern_replace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::write_bytes;

struct RecordingObserver : RunObserver {
  std::vector<std::string> events;
  void file_started(std::size_t index, const std::string& path) override {
    events.push_back("start " + std::to_string(index) + " " + path);
  }
  void file_finished(std::size_t index, const FileOutcome& outcome) override {
    events.push_back("finish " + std::to_string(index) + " " + outcome.path);
  }
  void progress(std::size_t done, std::size_t total) override {
    events.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
  }
};

// Hears the run's bytes, and when each file finished among them.
struct BytesObserver : RunObserver {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> told;  // done, total
  std::vector<std::size_t> told_before_finish;                // how many were told by then
  void run_progress(std::uint64_t done, std::uint64_t total) override {
    told.emplace_back(done, total);
  }
  void file_finished(std::size_t, const FileOutcome&) override {
    told_before_finish.push_back(told.size());
  }
};

class ConvertFiles : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::string path(const std::string& name) { return dir.file(name); }

  RunSummary run(const std::vector<std::string>& paths, const RuleSet& rules, bool pattern,
                 unsigned workers = 1) {
    ConversionOptions options;
    if (pattern) options.mode = SearchMode::pattern;
    options.workers = workers;
    return convert_files(paths, rules, options, observer);
  }
  RecordingObserver observer;
};

// One after the other and several at once give the same outcomes, copies and events.
TEST_F(ConvertFiles, OutcomesAndEventsInPathOrderWhateverTheWorkers) {
  for (const unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    observer.events.clear();
    write_bytes(path("gbk.txt"), "\xBC\xD7\r\n");  // 甲 in GBK
    write_bytes(path("same.txt"), "nothing\n");
    write_bytes(path("bad.txt"), std::string("\x91\x03\x3D", 3));  // fits no encoding
    std::filesystem::create_directories(path("folder"));
    const std::vector<std::string> paths = {path("gbk.txt"), path("gone.txt"), path("same.txt"),
                                            path("bad.txt"), path("folder")};
    const RunSummary summary = run(paths, {{"甲", "乙"}, {"乙", "丙"}}, false, workers);

    ASSERT_EQ(summary.files.size(), 5u);
    const FileResult expected[] = {FileResult::changed, FileResult::missing,
                                   FileResult::unchanged, FileResult::undecodable,
                                   FileResult::failed};
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(summary.files[i].path, paths[i]);
      EXPECT_EQ(summary.files[i].result, expected[i]) << i;
      EXPECT_EQ(summary.files[i].failure.has_value(), i == 4) << i;
    }
    ASSERT_TRUE(summary.files[4].failure->is<IsFolder>());
    EXPECT_EQ(summary.files[4].failure->get<IsFolder>()->path, path("folder"));
    EXPECT_EQ(read_bytes(path("gbkOK.txt")), "丙\r\n");
    EXPECT_EQ(read_bytes(path("sameOK.txt")), "nothing\r\n");
    EXPECT_FALSE(std::filesystem::exists(path("badOK.txt")));

    ASSERT_EQ(observer.events.size(), 15u);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(observer.events[3 * i], "start " + std::to_string(i) + " " + paths[i]);
      EXPECT_EQ(observer.events[3 * i + 1], "finish " + std::to_string(i) + " " + paths[i]);
      EXPECT_EQ(observer.events[3 * i + 2], "progress " + std::to_string(i + 1) + "/5");
    }
  }
}

// The run's progress is the bytes of all its files: it only grows, it counts a file's bytes
// before the file is reported, and it reaches the whole before the last file is reported,
// one file after the other and with several converters alike.
TEST_F(ConvertFiles, ProgressCountsTheBytesOfTheWholeRunWhateverTheWorkers) {
  write_bytes(path("big.txt"), std::string(8u << 20, 'a'));
  std::vector<std::string> paths = {path("big.txt"), path("gone.txt")};
  std::uint64_t total = 8u << 20;
  for (int i = 0; i < 6; ++i) {
    paths.push_back(path("s" + std::to_string(i) + ".txt"));
    write_bytes(paths.back(), std::string(512u << 10, 'a'));
    total += 512u << 10;
  }
  for (const unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    BytesObserver bytes;
    ConversionOptions options;
    options.workers = workers;
    convert_files(paths, {{"a", "b"}}, options, bytes);
    ASSERT_FALSE(bytes.told.empty());
    for (std::size_t i = 0; i < bytes.told.size(); ++i) {
      EXPECT_EQ(bytes.told[i].second, total);
      if (i > 0) {
        EXPECT_GT(bytes.told[i].first, bytes.told[i - 1].first) << i;
      }
    }
    EXPECT_EQ(bytes.told.back().first, total);
    ASSERT_EQ(bytes.told_before_finish.size(), paths.size());
    EXPECT_EQ(bytes.told_before_finish.back(), bytes.told.size()) << "whole before the last file";
    // Before the big first file is reported its bytes are told: one after the other by the
    // thousandth as it goes; beside others (how often depends on the timing) at least once.
    EXPECT_GT(bytes.told_before_finish.front(), workers == 1 ? 10u : 0u);
    // (Told by the thousandth of the whole: the last bytes of a file may wait for the next.)
    EXPECT_GE(bytes.told[bytes.told_before_finish.front() - 1].first + total / 1000, 8u << 20);
  }
}

// A file read as it streams by that turns out late to fit neither UTF-8 nor GBK leaves
// nothing behind: no copy and no temporary file, whatever had been written of it.
TEST_F(ConvertFiles, LateUndecodableBytesLeaveNothingBehind) {
  std::string bytes;
  while (bytes.size() < (1u << 20)) bytes += "\xBC\xD7\xD2\xD2 line\r\n";  // 甲乙 in GBK
  bytes += "\xFF";  // no encoding takes it (an odd length is not UTF-16 either)
  if (bytes.size() % 2 == 0) bytes += 'x';
  write_bytes(path("late.txt"), bytes);
  const RunSummary summary = run({path("late.txt")}, {{"甲", "乙"}}, false, 1);
  ASSERT_EQ(summary.files.size(), 1u);
  EXPECT_EQ(summary.files[0].result, FileResult::undecodable);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"late.txt"});
}

// The failure names the rule (its number and find text) and keeps the engine's error code;
// the place in the pattern counts characters, not bytes.
TEST_F(ConvertFiles, PatternThatDoesNotCompileFailsEveryFileWithItsFailure) {
  write_bytes(path("a.txt"), "a\n");
  write_bytes(path("b.txt"), "b\n");
  const RunSummary summary =
      run({path("a.txt"), path("b.txt")}, {{"a", "A"}, {"", "skipped"}, {"章节(", "x"}}, true);
  ASSERT_EQ(summary.files.size(), 2u);
  for (const FileOutcome& file : summary.files) {
    EXPECT_EQ(file.result, FileResult::failed);
    ASSERT_TRUE(file.failure.has_value());
    const auto* pattern = file.failure->get<InvalidPattern>();
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->position, 3u);  // where the pattern broke off: after 3 characters
    EXPECT_EQ(file.failure->rule, (FailingRule{3, "章节("}));
    EXPECT_EQ(pattern->code, 114);  // PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS
    EXPECT_FALSE(pattern->engine_text.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(path("aOK.txt")));
}

// A rule with an empty find or replace text is skipped in both modes, so that no rule can
// delete text, and an empty pattern does not match between every character.
TEST_F(ConvertFiles, RulesWithAnEmptyTextAreSkippedInBothModes) {
  for (const bool pattern : {false, true}) {
    SCOPED_TRACE(pattern);
    write_bytes(path("a.txt"), "abc\n");
    const RunSummary summary = run({path("a.txt")}, {{"b", ""}, {"", "x"}, {"c", "C"}}, pattern);
    EXPECT_EQ(summary.files.at(0).result, FileResult::changed);
    EXPECT_EQ(read_bytes(path("aOK.txt")), "abC\r\n");
  }
}

#ifndef _WIN32
// The copy appears whole or not at all: a write that fails half-way (here the file-size
// limit) leaves the old copy as it was and no temporary file behind.
TEST_F(ConvertFiles, CopyThatCannotBeWrittenWholeLeavesTheOldOne) {
  write_bytes(path("big.txt"), std::string(200'000, 'a') + "\n");
  write_bytes(path("bigOK.txt"), "old copy");
  for (const bool pattern : {false, true}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{50'000, 50'000};
      setrlimit(RLIMIT_FSIZE, &limit);
      const RunSummary summary = run({path("big.txt")}, {{"a", "b"}}, pattern);
      const auto& file = summary.files.at(0);
      _exit(file.result == FileResult::failed && file.failure->is<FileFailure>() &&
                    file.failure->get<FileFailure>()->operation == FileOperation::write
                ? 0
                : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << pattern;
    EXPECT_EQ(read_bytes(path("bigOK.txt")), "old copy");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_FALSE(entry.path().filename().string().starts_with("bigOK.txt.")) << entry.path();
  }
}

// A copy path that is a link is replaced itself: the file it pointed to stays untouched,
// also when several workers convert at once and two copies link to one file.
TEST_F(ConvertFiles, LinksAtCopyPathsAreReplacedNotWrittenThrough) {
  std::filesystem::create_directories(path("outside"));
  write_bytes(path("outside/v.txt"), "keep");
  std::vector<std::string> paths;
  for (const char* name : {"a", "b", "c", "d"}) {
    write_bytes(path(std::string(name) + ".txt"), std::string(name) + "\n");
    std::filesystem::create_symlink(path("outside/v.txt"), path(std::string(name) + "OK.txt"));
    paths.push_back(path(std::string(name) + ".txt"));
  }
  const RunSummary summary = run(paths, {{"a", "A"}}, false, 4);
  EXPECT_EQ(summary.converted(), 4u);
  EXPECT_EQ(read_bytes(path("outside/v.txt")), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(path("aOK.txt")));
  EXPECT_EQ(read_bytes(path("aOK.txt")), "A\r\n");
  EXPECT_EQ(read_bytes(path("dOK.txt")), "d\r\n");
}

// Only regular files are read: a FIFO would hold the run for ever, a device never ends.
TEST_F(ConvertFiles, FifosAndDevicesFailAtOnce) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", path("zero.txt"));
  const RunSummary summary = run({path("fifo"), path("zero.txt"), "/dev/null"}, {{"a", "b"}}, false);
  for (const FileOutcome& file : summary.files) {
    EXPECT_EQ(file.result, FileResult::failed) << file.path;
    ASSERT_TRUE(file.failure) << file.path;
    EXPECT_TRUE(file.failure->is<NotRegularFile>()) << file.path;
  }
  EXPECT_FALSE(std::filesystem::exists(path("fifoOK")));
}
#endif

// A file saved with a byte-order mark: "^" matches at its first line, and the copy
// begins with the mark again, in both modes.
TEST_F(ConvertFiles, ByteOrderMarkStaysOutOfTheRulesAndInTheCopy) {
  const std::string bom = "\xEF\xBB\xBF";
  write_bytes(path("novel.txt"), bom + "第三章 起\n正文\n第九章 终\n");
  const RunSummary pattern_run = run({path("novel.txt")}, {{"^第[^\n]+?章", "第{countzhcn}章"}}, true);
  EXPECT_EQ(pattern_run.files.at(0).result, FileResult::changed);
  EXPECT_EQ(read_bytes(path("novelOK.txt")), bom + "第一章 起\r\n正文\r\n第二章 终\r\n");
  const RunSummary plain_run = run({path("novel.txt")}, {{"正文", "text"}}, false);
  EXPECT_EQ(plain_run.files.at(0).result, FileResult::changed);
  EXPECT_EQ(read_bytes(path("novelOK.txt")), bom + "第三章 起\r\ntext\r\n第九章 终\r\n");
  write_bytes(path("marked.txt"), bom + "same\n");
  EXPECT_EQ(run({path("marked.txt")}, {{"x", "y"}}, false).files.at(0).result,
            FileResult::unchanged);
  EXPECT_EQ(read_bytes(path("markedOK.txt")), bom + "same\r\n");
}

// Copies into an output folder, one after the other and at once; a folder gone at run time
// fails each file that exists.
TEST_F(ConvertFiles, OutputFolder) {
  std::filesystem::create_directories(path("in"));
  std::filesystem::create_directories(path("out"));
  std::vector<std::string> paths;
  for (const char* name : {"a.txt", "b.md", "c", "d.txt"}) {
    write_bytes(path("in/") + name, "x\n");
    paths.push_back(path("in/") + name);
  }
  for (const unsigned workers : {1u, 4u}) {
    ConversionOptions options;
    options.workers = workers;
    options.output_folder = path("out");
    const RunSummary summary = convert_files(paths, {{"x", "y"}}, options, observer);
    EXPECT_EQ(summary.converted(), 4u);
    EXPECT_EQ(read_bytes(path("out/aOK.txt")), "y\r\n");
    EXPECT_EQ(read_bytes(path("out/bOK.md")), "y\r\n");
    EXPECT_EQ(read_bytes(path("out/cOK")), "y\r\n");
    EXPECT_FALSE(std::filesystem::exists(path("in/aOK.txt")));
  }
  ConversionOptions gone;
  gone.output_folder = path("gone");
  const RunSummary summary =
      convert_files({paths[0], path("in/missing.txt")}, {{"x", "y"}}, gone, observer);
  EXPECT_TRUE(summary.files[0].failure->is<OutputFolderMissing>());
  EXPECT_EQ(summary.files[1].result, FileResult::missing);
}

// Extended rules are plain rules of their expanded texts; one invalid escape fails every file.
TEST_F(ConvertFiles, ExtendedRules) {
  write_bytes(path("a.txt"), "one\r\n\r\n\r\ntwo\n");
  ConversionOptions options;
  options.mode = SearchMode::extended;
  RunSummary summary = convert_files({path("a.txt")}, {{"\\n\\n", "\\n"}, {"", "\\q"}}, options, observer);
  EXPECT_EQ(summary.files[0].result, FileResult::changed);
  EXPECT_EQ(read_bytes(path("aOK.txt")), "one\r\n\r\ntwo\r\n");
  summary = convert_files({path("a.txt")}, {{"one", "1"}, {"two", "\\q"}}, options, observer);
  ASSERT_TRUE(summary.files[0].failure);
  ASSERT_TRUE(summary.files[0].failure->is<InvalidExtendedEscape>());
  EXPECT_EQ(summary.files[0].failure->rule, (FailingRule{2, "two"}));
  EXPECT_EQ(summary.files[0].failure->get<InvalidExtendedEscape>()->escape, "\\q");
}

TEST_F(ConvertFiles, NoPathsIsAnEmptyRun) {
  const RunSummary summary = run({}, {{"a", "b"}}, false, 4);
  EXPECT_TRUE(summary.files.empty());
  EXPECT_TRUE(observer.events.empty());
}

// How many converters' compiled pattern rules fit in the memory a run may take: never more
// than the workers asked for, at least one while one fits, none when one does not.
TEST(PatternMemory, ConvertersThatFitTheLimit) {
  const RuleSet two{{"a", "b"}, {"cc", "d"}};
  const std::size_t one = compiled_patterns_estimate(two, SearchMode::pattern);
  struct Case {
    SearchMode mode;
    unsigned workers;
    std::size_t limit;
    unsigned expected;
  };
  for (const Case& c : {Case{SearchMode::plain, 6, 0, 6},  // nothing is compiled
                        Case{SearchMode::pattern, 6, 100 * one, 6},
                        Case{SearchMode::pattern, 6, 3 * one + 1, 3},
                        Case{SearchMode::pattern, 6, one, 1},
                        Case{SearchMode::pattern, 6, one - 1, 0},
                        Case{SearchMode::pattern, 0, one, 1}}) {
    ConversionOptions options;
    options.mode = c.mode;
    options.workers = c.workers;
    std::size_t needed = 0;
    EXPECT_EQ(converters_within_pattern_memory(two, options, c.limit, &needed), c.expected)
        << static_cast<int>(c.mode) << " " << c.workers << " " << c.limit;
    EXPECT_EQ(needed, c.mode == SearchMode::pattern ? one : 0u);
  }
  // Each rule's own mode and members say whether it is compiled; a disabled one never is.
  const RuleSet own{{.find = "a", .replace = "b", .mode = SearchMode::pattern},
                    {.find = "cc", .replace = "d", .match_case = false},
                    {.find = "e", .replace = "f", .enabled = false, .mode = SearchMode::pattern},
                    {.find = "g", .replace = "h", .mode = SearchMode::plain}};
  EXPECT_EQ(compiled_patterns_estimate(own, SearchMode::plain), one);
  EXPECT_EQ(compiled_patterns_estimate(own, SearchMode::pattern), one);
  EXPECT_EQ(compiled_patterns_estimate({{.find = "a", .replace = "b", .whole_word = true}},
                                       SearchMode::extended),
            compiled_patterns_estimate({{"a", "b"}}, SearchMode::pattern));
}

}  // namespace
}  // namespace quillmere
