// The conversion run as data: each file's outcome, the observer's order, the copies.
#include "engine/conversion_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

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

class ConvertFiles : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::string path(const std::string& name) { return dir.file(name); }

  RunSummary run(const std::vector<std::string>& paths, const RuleSet& rules, bool pattern,
                 unsigned workers = 1) {
    ConversionOptions options;
    options.pattern_mode = pattern;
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
    EXPECT_EQ(summary.files[4].failure->kind, FailureKind::is_folder);
    EXPECT_EQ(summary.files[4].failure->subject, path("folder"));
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

TEST_F(ConvertFiles, PatternThatDoesNotCompileFailsEveryFileWithItsFailure) {
  write_bytes(path("a.txt"), "a\n");
  write_bytes(path("b.txt"), "b\n");
  const RunSummary summary = run({path("a.txt"), path("b.txt")}, {{"a", "A"}, {"ab(", "x"}}, true);
  ASSERT_EQ(summary.files.size(), 2u);
  for (const FileOutcome& file : summary.files) {
    EXPECT_EQ(file.result, FileResult::failed);
    ASSERT_TRUE(file.failure.has_value());
    EXPECT_EQ(file.failure->kind, FailureKind::invalid_pattern);
    EXPECT_EQ(file.failure->number, 3);  // where the pattern broke off
    EXPECT_FALSE(file.failure->detail.empty());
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

TEST_F(ConvertFiles, NoPathsIsAnEmptyRun) {
  const RunSummary summary = run({}, {{"a", "b"}}, false, 4);
  EXPECT_TRUE(summary.files.empty());
  EXPECT_TRUE(observer.events.empty());
}

}  // namespace
}  // namespace quillmere
