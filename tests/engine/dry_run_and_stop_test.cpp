// A dry run (everything but writing), how a file was read, and a run that is stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::write_bytes;

// Every file under the folder with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Keys are paths relative to the folder in generic form, so two snapshots compare the same
    // whatever the platform's separator.
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    // Folders are recorded as "<folder>", so a folder that a run creates, even an empty one,
    // changes the snapshot.
    files[name] = entry.is_regular_file() ? read_bytes(entry.path().string()) : "<folder>";
  }
  return files;
}

// The paths are in a fixed order that the tests index into: 0 is a/x.txt (two matches), 1 was
// never written, 2 holds no match, 3 holds three bytes, 4 is b/x.txt, and the last is the
// temporary folder itself.
struct Fixture {
  testing::TempDir dir;
  std::vector<std::string> paths;
  Fixture() {
    std::filesystem::create_directories(dir.path() / "out");
    std::filesystem::create_directories(dir.path() / "a");
    std::filesystem::create_directories(dir.path() / "b");
    write_bytes(dir.file("a/x.txt"), "甲甲\n");
    write_bytes(dir.file("b/x.txt"), "甲\n");  // its copy would meet a/x.txt's in out/
    write_bytes(dir.file("same.txt"), "nothing\n");
    write_bytes(dir.file("bad.txt"), std::string("\x91\x03\x3D", 3));
    paths = {dir.file("a/x.txt"), dir.file("gone.txt"), dir.file("same.txt"),
             dir.file("bad.txt"), dir.file("b/x.txt"), dir.path().string()};
  }
};

// The dry run writes nothing anywhere and says what a run then does.
TEST(DryRun, WritesNothingAndForetellsTheRun) {
  for (const bool into_folder : {false, true}) {
    for (const SearchMode mode : {SearchMode::plain, SearchMode::pattern}) {
      SCOPED_TRACE(std::to_string(into_folder) + " " + std::to_string(static_cast<int>(mode)));
      Fixture f;
      ConversionOptions options;
      options.mode = mode;
      if (into_folder) options.output_folder = f.dir.file("out");
      options.write_copies = false;
      const auto before = snapshot(f.dir.path());
      RunObserver quiet;
      const RunSummary dry = convert_files(f.paths, {{"甲", "乙"}}, options, quiet);
      // The dry run must leave every file and folder exactly as it found them.
      EXPECT_EQ(snapshot(f.dir.path()), before);

      options.write_copies = true;
      // The real run converts the same paths with the same options, with only write_copies
      // changed, so its outcomes can be matched against the dry run's one by one.
      const RunSummary real = convert_files(f.paths, {{"甲", "乙"}}, options, quiet);
      EXPECT_NE(snapshot(f.dir.path()), before);
      ASSERT_EQ(dry.files.size(), real.files.size());
      for (std::size_t i = 0; i < dry.files.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dry.files[i].result, real.files[i].result);
        // Failures are compared by value, so the dry run must report the same kind and details as
        // the run.
        EXPECT_EQ(dry.files[i].failure, real.files[i].failure);
        EXPECT_EQ(dry.files[i].replacements_by_rule, real.files[i].replacements_by_rule);
        EXPECT_EQ(dry.files[i].encoding, real.files[i].encoding);
      }
      // a/x.txt holds the searched character twice, so its dry run counts 2 replacements.
      EXPECT_EQ(dry.files[0].replacements(), 2u);
      // b/x.txt fails only when going into out/, where a/x.txt's copy took the shared copy name
      // first.
      EXPECT_EQ(dry.files[4].result, into_folder ? FileResult::failed : FileResult::changed);
    }
  }
}

TEST(DryRun, AMissingOutputFolderFailsAsInARun) {
  testing::TempDir dir;
  write_bytes(dir.file("in.txt"), "a");
  ConversionOptions options;
  // The output folder is never created, and the dry run must still report OutputFolderMissing
  // rather than skip the check.
  options.output_folder = dir.file("nowhere");
  options.write_copies = false;
  RunObserver quiet;
  const RunSummary summary = convert_files({dir.file("in.txt")}, {{"a", "b"}}, options, quiet);
  ASSERT_EQ(summary.files.size(), 1u);
  ASSERT_TRUE(summary.files[0].failure);
  EXPECT_TRUE(summary.files[0].failure->is<OutputFolderMissing>());
}

TEST(ReadEncodings, EachFileSaysHowItWasRead) {
  const struct {
    std::string bytes;
    const char* label;
  } cases[] = {
      {"abc\n", "UTF-8"},
      {"\xEF\xBB\xBF中", "UTF-8 (BOM)"},
      {"\xD6\xD0\xCE\xC4", "GBK"},
      {std::string("\xFF\xFE\x2D\x4E\x87\x65", 6), "UTF-16LE"},
      {std::string("\xFE\xFF\x4E\x2D\x65\x87", 6), "UTF-16BE"},
      {std::string("\x91\x03\x3D\xD8\x01\xDE", 6), "UTF-16LE"},  // no mark: little-endian
      {std::string("a\0b\0", 4), "UTF-16LE"},                    // no mark, NULs at odd offsets
      {"\x81\x30\x81\x30", "GB18030"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    testing::TempDir dir;
    write_bytes(dir.file("in.txt"), c.bytes);
    ConversionOptions options;
    options.write_copies = false;
    RunObserver quiet;
    // An empty rule list still reads each file, so the encoding it was read in is reported.
    const RunSummary summary = convert_files({dir.file("in.txt")}, {}, options, quiet);
    ASSERT_EQ(summary.files.size(), 1u);
    ASSERT_TRUE(summary.files[0].encoding);
    EXPECT_STREQ(read_encoding_label(*summary.files[0].encoding), c.label);
  }
  // GB2312 has no row of bytes and is checked through its label alone.
  EXPECT_STREQ(read_encoding_label(ReadEncoding::gb2312), "GB2312");
}

// Stops once a given number of files has finished.
struct StoppingObserver : RunObserver {
  std::atomic<bool>& stop;
  std::size_t after;
  StoppingObserver(std::atomic<bool>& flag, std::size_t files) : stop(flag), after(files) {}
  void file_finished(std::size_t index, const FileOutcome&) override {
    // Indexes count from 0, so with after = 3 the flag is raised when the file at index 2
    // finishes. Only that exact index sets it.
    if (index + 1 == after) stop = true;
  }
};

// After a stop the copies are those of the files the summary holds, each whole.
TEST(StoppedRun, TheFilesDoneHaveWholeCopiesAndNoOtherIsTouched) {
  for (const unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    testing::TempDir dir;
    std::vector<std::string> paths;
    // Forty files of 200 KiB each give the run enough work left to stop partway.
    const std::string text(200 * 1024, 'a');
    for (int i = 0; i < 40; ++i) {
      paths.push_back(dir.file("f" + std::to_string(i) + ".txt"));
      write_bytes(paths.back(), text);
    }
    std::atomic<bool> stop{false};
    ConversionOptions options;
    options.workers = workers;
    options.stop = &stop;
    StoppingObserver observer(stop, 3);
    const RunSummary summary = convert_files(paths, {{"a", "b"}}, options, observer);
    EXPECT_TRUE(summary.stopped);
    ASSERT_GE(summary.files.size(), 3u);
    ASSERT_LT(summary.files.size(), paths.size());
    const std::string whole(200 * 1024, 'b');
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const std::string copy = dir.file("f" + std::to_string(i) + "OK.txt");
      // The summary holds a prefix of the list: the files it holds have whole copies, and no later
      // file has any copy.
      if (i < summary.files.size()) {
        EXPECT_EQ(summary.files[i].path, paths[i]);
        EXPECT_EQ(read_bytes(copy), whole) << i;
      } else {
        EXPECT_FALSE(std::filesystem::exists(copy)) << i;
      }
    }
    // Nothing is left behind: sources, whole copies, no temporary file.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    // One entry per source plus one per summarized copy. A temporary or partial copy would raise
    // the count.
    EXPECT_EQ(entries, paths.size() + summary.files.size());
  }
}

TEST(StoppedRun, AStopBeforeTheStartConvertsNothing) {
  testing::TempDir dir;
  write_bytes(dir.file("in.txt"), "a");
  // The flag is already set before the call, so the run must return without converting anything.
  std::atomic<bool> stop{true};
  ConversionOptions options;
  options.stop = &stop;
  RunObserver quiet;
  const RunSummary summary = convert_files({dir.file("in.txt")}, {{"a", "b"}}, options, quiet);
  EXPECT_TRUE(summary.stopped);
  EXPECT_TRUE(summary.files.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.file("inOK.txt")));
}

// Progress within a big file, from 0 towards 1; a dry run gives the file up on a stop.
struct ProgressObserver : RunObserver {
  std::vector<double> fractions;
  std::atomic<bool>* stop_at_half = nullptr;
  void file_progress(std::size_t, double fraction) override {
    fractions.push_back(fraction);
    // Raising the flag at the halfway point stops the run while the first file is still under way.
    if (stop_at_half && fraction >= 0.5) *stop_at_half = true;
  }
};

TEST(FileProgress, BigFilesReportHowFarTheyHaveGot) {
  testing::TempDir dir;
  std::string text;
  for (int i = 0; i < 1 << 20; ++i) text += "line a\n";  // 7 MiB
  write_bytes(dir.file("big.txt"), text);
  for (const SearchMode mode : {SearchMode::plain, SearchMode::pattern}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ConversionOptions options;
    options.mode = mode;
    options.write_copies = false;
    ProgressObserver observer;
    const RunSummary summary = convert_files({dir.file("big.txt")}, {{"a", "b"}}, options, observer);
    ASSERT_EQ(summary.files.size(), 1u);
    ASSERT_FALSE(observer.fractions.empty());
    // Fractions must rise strictly from one report to the next.
    for (std::size_t i = 1; i < observer.fractions.size(); ++i)
      EXPECT_GT(observer.fractions[i], observer.fractions[i - 1]);
    EXPECT_GT(observer.fractions.front(), 0.0);
    // Reports fall strictly between 0 and 1, never at either end.
    EXPECT_LT(observer.fractions.back(), 1.0);

    std::atomic<bool> stop{false};
    options.stop = &stop;
    observer.fractions.clear();
    observer.stop_at_half = &stop;
    // The same big file is listed twice. Stopping halfway through the first leaves the summary
    // empty: the unfinished file is given up and the second is never reported.
    const RunSummary stopped = convert_files({dir.file("big.txt"), dir.file("big.txt")},
                                             {{"a", "b"}}, options, observer);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.files.empty());
  }
}

// An observer that wants the texts hears each converted file's text before and after.
TEST(FileTexts, ConvertedFilesOnlyWithTheirTextsBeforeAndAfter) {
  struct TextObserver : RunObserver {
    std::vector<std::string> seen;
    bool wants_texts() const override { return true; }
    // Each report is recorded as "index:before>after" so the list below can check order and
    // content in one comparison.
    void file_texts(std::size_t index, std::string_view before, std::string_view after) override {
      seen.push_back(std::to_string(index) + ":" + std::string(before) + ">" + std::string(after));
    }
  };
  testing::TempDir dir;
  write_bytes(dir.file("a.txt"), "x1\r\ny");
  write_bytes(dir.file("b.txt"), "x");
  std::vector<std::string> paths = {dir.file("a.txt"), dir.file("gone.txt"), dir.file("b.txt"),
                                    dir.file("a.txt"), dir.file("b.txt")};
  for (const SearchMode mode : {SearchMode::plain, SearchMode::pattern}) {
    ConversionOptions options;
    options.mode = mode;
    options.workers = 4;  // the texts make it one file at a time all the same
    options.write_copies = false;
    TextObserver observer;
    convert_files(paths, {{"x", "z"}}, options, observer);
    // Index 1, the missing file, is absent. The CRLF in a.txt shows as LF in both texts, and
    // repeated paths are reported again under their own indexes.
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"0:x1\ny>z1\ny", "2:x>z", "3:x1\ny>z1\ny",
                                                       "4:x>z"}));
  }
}

}  // namespace
}  // namespace quillmere
