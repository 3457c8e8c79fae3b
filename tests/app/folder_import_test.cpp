// Folder import in the real window: natural order, the filter of the settings, binary files
// left out with the status saying so, and copies keeping their places below the chosen
// folder in the output folder (with "保留原文件名" without "OK").
#include <filesystem>

#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;
namespace fs = std::filesystem;

class FolderImportTest : public WindowTest {
 protected:
  void walk_done() {
    ASSERT_TRUE(pump_until([&] { return !window_->scanning_folder(); }));
  }
  void import_folder(const std::string& folder) {
    answer("tk_chooseDirectory", folder);
    window_->files().menu().call("invoke", "end");  // 导入文件夹…
    walk_done();
  }
};

TEST_F(FolderImportTest, NaturalOrderFilterBinaryFilesAndMirroredCopies) {
  write_bytes(file("txtmd.json"), R"({"rules": [{"find": "a", "replace": "b"}]})");
  write_bytes(file("window_settings.ini"),
              "mode=plain\nbeside_sources=1\nfile_filter=*.txt;*.LOG\n");
  for (const char* name : {"book/第10章.txt", "book/第2章.txt", "book/x.log", "book/a.md",
                           "book/卷2/第1章.txt", "book/卷1/第1章.txt", "out/.keep"}) {
    fs::create_directories(fs::path(file(name)).parent_path());
    write_bytes(file(name), "a\n");
  }
  write_bytes(file("book/cover.txt"), std::string("GIF89a\0\0\x01\0", 10));
  write_bytes(file("book/u16.txt"), std::string("a\0a\0\n\0", 6));  // UTF-16LE without a BOM
  write_bytes(file("loose.txt"), "a\n");
  start_window();
  EXPECT_EQ(window_->file_filter(), "*.txt;*.LOG");

  import_folder(file("book"));
  const Rows from_book = {file("book/u16.txt"),       file("book/x.log"),
                          file("book/第2章.txt"),     file("book/第10章.txt"),
                          file("book/卷1/第1章.txt"), file("book/卷2/第1章.txt")};
  EXPECT_EQ(file_rows(), from_book);
  EXPECT_EQ(status(), "已添加 6 个文件，跳过 1 个二进制文件、1 个其他类型");
  // Dropped, the same folder says the same; a file dropped by itself is never filtered.
  window_->files().on_drop("\"" + file("book") + "\" \"" + file("loose.txt") + "\"");
  walk_done();
  EXPECT_EQ(status(), "已添加 7 个文件，跳过 1 个二进制文件、1 个其他类型");
  press(widget(clear_files_button));

  import_folder(file("book"));
  window_->files().on_drop("\"" + file("loose.txt") + "\"");
  answer("tk_chooseDirectory", file("out"));
  press(widget(output_folder_button));
  convert();
  EXPECT_EQ(status(), "转换完成");
  for (const char* copy : {"out/第2章OK.txt", "out/第10章OK.txt", "out/xOK.log",
                           "out/卷1/第1章OK.txt", "out/卷2/第1章OK.txt", "out/looseOK.txt"})
    EXPECT_EQ(read_bytes(file(copy)), "b\r\n") << copy;
  EXPECT_TRUE(fs::exists(file("out/u16OK.txt"))) << "UTF-16 text is no binary file";

  window_->set_keep_names(true);
  convert();
  EXPECT_EQ(status(), "转换完成");
  for (const char* copy :
       {"out/第2章.txt", "out/卷1/第1章.txt", "out/卷2/第1章.txt", "out/loose.txt"})
    EXPECT_EQ(read_bytes(file(copy)), "b\r\n") << copy;
  EXPECT_EQ(read_bytes(file("book/第2章.txt")), "a\n") << "sources untouched";
  EXPECT_NE(read_bytes(file("window_settings.ini")).find("\nkeep_names=1\n"), std::string::npos);

  // Beside the sources, kept names would be the sources: the box "输出到源文件所在" on
  // writes beside them with "OK" as ever.
  press(check_button(beside_sources_check));
  convert();
  EXPECT_EQ(read_bytes(file("book/卷1/第1章OK.txt")), "b\r\n");
  EXPECT_EQ(read_bytes(file("book/卷1/第1章.txt")), "a\n");
}

}  // namespace
}  // namespace quillmere::testing
