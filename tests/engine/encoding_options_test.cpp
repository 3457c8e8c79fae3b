// A run's encoding choices: a chosen read encoding, the copies' encoding and line breaks,
// and a character the copy's encoding cannot hold, in a run and in a dry run alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

using testing::read_bytes;
using testing::write_bytes;

class EncodingOptions : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::string path(const std::string& name) { return dir.file(name); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  FileOutcome convert(const std::string& name, const ConversionOptions& options) {
    RunObserver quiet;
    RunSummary summary = convert_files({path(name)}, {{"甲", "乙"}}, options, quiet);
    return summary.files.at(0);
  }
};

// 甲 in Big5 (A5 D2) is also a GBK pair (for another character): the read order reads it
// as GBK; chosen, Big5 reads it as it is meant, and a chosen encoding that does not fit
// leaves the file unread.
TEST_F(EncodingOptions, AChosenReadEncodingIsTheOnlyOneTried) {
  write_bytes(path("big5.txt"), "\xA5\xD2\r\n");
  ConversionOptions options;
  options.read_choice = ReadChoice::big5;
  const FileOutcome read = convert("big5.txt", options);
  EXPECT_EQ(read.result, FileResult::changed);
  EXPECT_EQ(read.encoding, ReadEncoding::big5);
  EXPECT_EQ(read_bytes(path("big5OK.txt")), "乙\r\n");

  options.read_choice = ReadChoice::utf8;
  const FileOutcome unread = convert("big5.txt", options);
  EXPECT_EQ(unread.result, FileResult::undecodable);
  EXPECT_EQ(unread.chosen_encoding, ReadEncoding::utf8);
  options.read_choice = ReadChoice::automatic;
  EXPECT_EQ(convert("big5.txt", options).encoding, ReadEncoding::gbk);
}

// The source's encoding and its first line break: GBK's, UTF-16's in its order with a
// mark, a lone CR; a first line longer than a piece is still found.
TEST_F(EncodingOptions, CopiesLikeTheirSourcesWhereChosen) {
  ConversionOptions options;
  options.output_encoding = OutputEncoding::source;
  options.line_breaks = LineBreakChoice::source;
  write_bytes(path("gbk.txt"), "\xBC\xD7\r\xD6\xD0\r\n");  // 甲 CR 中 CR LF
  EXPECT_EQ(convert("gbk.txt", options).result, FileResult::changed);
  EXPECT_EQ(read_bytes(path("gbkOK.txt")), "\xD2\xD2\r\xD6\xD0\r");
  write_bytes(path("be.txt"), std::string("\xFE\xFF\x75\x32\x00\x0A", 6));  // 甲 LF
  EXPECT_EQ(convert("be.txt", options).encoding, ReadEncoding::utf16be);
  EXPECT_EQ(read_bytes(path("beOK.txt")), std::string("\xFE\xFF\x4E\x59\x00\x0A", 6));
  const std::string long_line(600 * 1024, 'x');
  write_bytes(path("long.txt"), long_line + "\n甲\r\n");
  EXPECT_EQ(convert("long.txt", options).result, FileResult::changed);
  EXPECT_EQ(read_bytes(path("longOK.txt")), long_line + "\n乙\n");
  write_bytes(path("none.txt"), "甲");  // no line break: CR LF would be written
  EXPECT_EQ(convert("none.txt", options).result, FileResult::changed);
  EXPECT_EQ(read_bytes(path("noneOK.txt")), "乙");

  options.output_encoding = OutputEncoding::utf8_bom;
  options.line_breaks = LineBreakChoice::lf;
  EXPECT_EQ(convert("gbk.txt", options).result, FileResult::changed);
  EXPECT_EQ(read_bytes(path("gbkOK.txt")), "\xEF\xBB\xBF乙\n中\n");
}

// Nothing is written for a file with a character GBK lacks, and the dry run fails it alike.
TEST_F(EncodingOptions, ACharacterTheCopyCannotHoldFailsTheFileInARunAndADryRun) {
  write_bytes(path("emoji.txt"), "甲\r\n第二行 😀\r\n");
  for (const bool dry_run : {false, true}) {
    SCOPED_TRACE(dry_run ? "dry run" : "run");
    ConversionOptions options;
    options.output_encoding = OutputEncoding::gbk;
    options.write_copies = !dry_run;
    const FileOutcome outcome = convert("emoji.txt", options);
    EXPECT_EQ(outcome.result, FileResult::failed);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->cause, FailureCause(UnencodableCharacter{2, "😀", "GBK"}));
    EXPECT_EQ(names(), std::vector<std::string>{"emoji.txt"});
  }
  ConversionOptions gb18030;
  gb18030.output_encoding = OutputEncoding::gb18030;
  EXPECT_EQ(convert("emoji.txt", gb18030).result, FileResult::changed);
  EXPECT_EQ(read_bytes(path("emojiOK.txt")),
            "\xD2\xD2\r\n\xB5\xDA\xB6\xFE\xD0\xD0 \x94\x39\xFC\x36\r\n");
}

}  // namespace
}  // namespace quillmere
