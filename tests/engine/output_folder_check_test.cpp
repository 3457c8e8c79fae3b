// The output folder's check: missing, not a folder, not writable (also for the superuser),
// usable with nothing left behind; and the making of a missing one.
#include "engine/output_folder_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace quillmere {
namespace {

using Kind = OutputFolderState::Kind;
using testing::TempDir;

TEST(OutputFolderCheck, TellsEachStateOfTheFolder) {
  TempDir dir;
  testing::write_bytes(dir.file("file"), "x");
  EXPECT_EQ(check_output_folder(dir.file("gone")).kind, Kind::missing);
  EXPECT_EQ(check_output_folder(dir.file("file")).kind, Kind::not_a_folder);
  EXPECT_EQ(check_output_folder(dir.path().string()).kind, Kind::usable);
  // The probe is gone again: only the file of the test is there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
#ifndef _WIN32
  // sysfs takes no new files, not even from root, whose access checks all pass.
  if (std::filesystem::is_directory("/sys/kernel")) {
    const OutputFolderState refused = check_output_folder("/sys/kernel");
    EXPECT_EQ(refused.kind, Kind::not_writable);
    EXPECT_NE(refused.why.code, 0);
  }
#endif
}

TEST(OutputFolderCheck, MakesAMissingFolderWithTheFoldersAboveIt) {
  TempDir dir;
  const std::string deep = dir.file("one/two/out");
  EXPECT_EQ(create_output_folder(deep), std::nullopt);
  EXPECT_EQ(check_output_folder(deep).kind, Kind::usable);
  testing::write_bytes(dir.file("file"), "x");
  EXPECT_NE(create_output_folder(dir.file("file") + "/out"), std::nullopt);
}

}  // namespace
}  // namespace quillmere
