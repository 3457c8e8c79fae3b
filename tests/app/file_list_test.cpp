// The file list of the window: import dialog, drops, clearing, its pop-up menu and the
// folder of a row.
#include <filesystem>

#include "window_fixture.h"

namespace quillmere::testing {
namespace {

using Rows = std::vector<std::string>;

// The entries of the file list's pop-up menu.
constexpr const char* kDeleteFileEntry = "0";
constexpr const char* kOpenFolderEntry = "1";

TEST_F(WindowTest, ImportAppendsNormalisedPathsInDialogOrderEveryTime) {
  start_window();
  const std::string chosen =
      interp().make_list({work_.file("./b.md"), work_.file("sub//../a.txt")});
  answer("tk_getOpenFile", chosen);
  answer("tk_getOpenFile", chosen);
  answer("tk_getOpenFile", "");  // cancelled
  for (int i = 0; i < 3; ++i) press(widget(import_files_button));
  const Rows once = {work_.file("b.md"), work_.file("a.txt")};
  EXPECT_EQ(file_rows(), Rows({once[0], once[1], once[0], once[1]}));
  EXPECT_EQ(status(), "已添加 2 个文件") << "a cancelled dialog leaves the status alone";

  const std::vector<DialogCall> calls = dialog_calls("tk_getOpenFile");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].options.at("-multiple"), "1");
  EXPECT_EQ(calls[0].options.at("-filetypes"),
            "{所有支持的文件类型 {*.txt *.md *.html *.csv *.json}} {文本文件 *.txt} "
            "{{Markdown 文件} *.md} {{HTML 文件} *.html} {{CSV 文件} *.csv} "
            "{{JSON 文件} *.json} {所有文件 *}");
}

TEST_F(WindowTest, DropLayerDeliversNamesWithSpacesAndChineseExactly) {
  start_window();
  const Rows dropped = {"/tmp/a  b/c d.txt", "/tmp/中文 名.txt", "/tmp/x/../plain"};
  // What tkdnd does on a drop: the list's <<Drop:DND_Files>> script with %D replaced by
  // the dropped names (one list), evaluated at global level.
  EXPECT_EQ(interp().call("bind", list_box(file_list).path(), "<<DropTargetTypes>>"),
            "text/uri-list");
  interp().set_var("::dropped", interp().make_list(dropped));
  const std::string action =
      tcl("uplevel #0 [string map [list %D [list $::dropped]] "
          "[bind " +
          list_box(file_list).path() + " <<Drop:DND_Files>>]]");
  EXPECT_EQ(action, "copy");
  EXPECT_EQ(file_rows(), Rows({"/tmp/a  b/c d.txt", "/tmp/中文 名.txt", "/tmp/plain"}));
}

TEST_F(WindowTest, DropTextKeepsOnlyQuotedPathsOrCutsAtWhiteSpace) {
  start_window();
  window_->files().on_drop("\"/q/a b.txt\" stray words \"/q//中.md\"");
  EXPECT_EQ(file_rows(), Rows({"/q/a b.txt", "/q/中.md"}));
  list_box(file_list).call("delete", "0", "end");
  window_->files().on_drop("/u/a b.txt /u/folder/");
  EXPECT_EQ(file_rows(), Rows({"/u/a", "b.txt", "/u/folder"}));
}

TEST_F(WindowTest, UriListsFromX11AreCutAtLineEndsAndDecodedAsUtf8) {
  start_window();
  const std::string uri_list =
      "file:///tmp/%E4%B8%AD%E6%96%87%20%E5%90%8D.txt\r\n"
      "# a comment line\r\n"
      "file://localhost/tmp/a%20%20b.txt\r\n"
      "file:///tmp/already 中文.txt\r\n";
  const Rows expected = {"/tmp/中文 名.txt", "/tmp/a  b.txt", "/tmp/already 中文.txt"};
  const std::string decoded =
      interp().call("::tkdnd::xdnd::_normalise_data", "text/uri-list", uri_list);
  EXPECT_EQ(interp().list_elements(decoded), expected);

  // Tk hands selections of types it does not know as a list of byte values.
  std::string byte_values;
  for (unsigned char c : std::string("file:///tmp/%E7%94%B2.txt\r\n")) {
    byte_values += std::to_string(static_cast<int>(static_cast<signed char>(c))) + " ";
  }
  const std::string from_bytes =
      interp().call("::tkdnd::xdnd::_normalise_data", "text/uri-list", byte_values);
  EXPECT_EQ(interp().list_elements(from_bytes), Rows({"/tmp/甲.txt"}));
}

// A tree under the work folder: supported files at two depths, others beside them.
void make_input_tree(const TempDir& work) {
  for (const char* folder : {"in/sub", "in/nothing", "empty"})
    std::filesystem::create_directories(work.path() / folder);
  for (const char* name :
       {"in/b.txt", "in/sub/a.MD", "in/sub/c.json", "in/x.png", "in/nothing/y.bak"})
    write_bytes(work.file(name), "x");
}

TEST_F(WindowTest, ADroppedFolderAddsItsSupportedFilesAndTheStatusCountsTheRows) {
  start_window();
  make_input_tree(work_);
  press(widget(clear_files_button));
  window_->files().on_drop("\"" + file("in") + "\" \"" + file("empty") + "\" \"" +
                           file("in/x.png") + "\"");
  ASSERT_TRUE(pump_until([&] { return !window_->scanning_folder(); }));  // walked in the background
  // A folder without supported files is listed itself, so that the run reports it; a
  // dropped file is listed whatever its extension.
  EXPECT_EQ(file_rows(), Rows({file("in/b.txt"), file("in/sub/a.MD"), file("in/sub/c.json"),
                               file("empty"), file("in/x.png")}));
  EXPECT_EQ(status(), "已添加 5 个文件，跳过 2 个其他类型");
  window_->files().on_drop("\"" + file("in/b.txt") + "\"");  // already listed: listed again
  EXPECT_EQ(file_rows().back(), file("in/b.txt"));
  EXPECT_EQ(status(), "已添加 1 个文件");
  window_->files().on_drop("");
  EXPECT_EQ(status(), "已添加 0 个文件");
  EXPECT_EQ(file_rows().size(), 6u);
}

TEST_F(WindowTest, ImportFolderAddsTheSupportedFilesOfTheChosenFolder) {
  start_window();
  make_input_tree(work_);
  const tk::Menu& menu = window_->files().menu();
  EXPECT_EQ(menu.call("entrycget", "end", "-label"), "导入文件夹…");
  answer("tk_chooseDirectory", "");  // cancelled
  answer("tk_chooseDirectory", file("in"));
  answer("tk_chooseDirectory", file("in/nothing"));
  for (int i = 0; i < 3; ++i) {
    menu.call("invoke", "end");
    ASSERT_TRUE(pump_until([&] { return !window_->scanning_folder(); }));
  }
  EXPECT_EQ(file_rows(), Rows({file("in/b.txt"), file("in/sub/a.MD"), file("in/sub/c.json")}));
  // A chosen folder without supported files is not listed: the box says why at once.
  EXPECT_EQ(message_boxes(), Rows({"info|提示|所选文件夹中（包括子文件夹）没有支持的文件"
                                   "（*.txt *.md *.html *.csv *.json）：\n" +
                                   file("in/nothing")}));
  EXPECT_EQ(status(), "已添加 0 个文件，跳过 1 个其他类型");
  const std::vector<DialogCall> calls = dialog_calls("tk_chooseDirectory");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].options.at("-title"), "导入文件夹");
  EXPECT_EQ(calls[0].options.at("-mustexist"), "1");
}

TEST_F(WindowTest, ClearFileListEmptiesTheListAndSaysSo) {
  start_window();
  window_->files().on_drop("\"/a.txt\" \"/b.txt\"");
  press(widget(clear_files_button));
  EXPECT_TRUE(file_rows().empty());
  EXPECT_EQ(status(), "文件列表已清空");
}

TEST_F(WindowTest, FileMenuActsOnThePreviouslySelectedRowAndReleasesTheGrab) {
  start_window();
  write_bytes(file("keep.txt"), "x");
  window_->files().on_drop("\"" + file("keep.txt") + "\" \"/b.txt\" \"/c.txt\"");
  const tk::Menu& menu = window_->files().menu();
  EXPECT_EQ(menu.call("entrycget", kDeleteFileEntry, "-label"), "删除文件");
  EXPECT_EQ(menu.call("entrycget", kOpenFolderEntry, "-label"), "打开文件所在文件夹");
  EXPECT_EQ(menu.call("cget", "-tearoff"), "0");

  menu.call("invoke", kDeleteFileEntry);  // nothing selected: nothing happens
  EXPECT_EQ(file_rows().size(), 3u);

  select_row(list_box(file_list), 0);
  // A right click over another row pops the menu up but leaves the selection alone.
  const std::string bbox = list_box(file_list).call("bbox", "2");
  const std::vector<std::string> box_of_row = interp().list_elements(bbox);
  interp().call("event", "generate", list_box(file_list).path(), "<Button-3>", "-x",
                std::to_string(std::stoi(box_of_row.at(0)) + 2), "-y",
                std::to_string(std::stoi(box_of_row.at(1)) + 2));
  settle();
  EXPECT_EQ(interp().call("winfo", "ismapped", menu.path()), "1");
  EXPECT_EQ(list_box(file_list).call("curselection"), "0");
  menu.call("unpost");
  settle();
  EXPECT_EQ(tcl("grab current"), "") << "the pointer grab is released once the menu closed";

  menu.call("invoke", kDeleteFileEntry);
  EXPECT_EQ(file_rows(), Rows({"/b.txt", "/c.txt"}));
  EXPECT_TRUE(std::filesystem::exists(file("keep.txt"))) << "the file on disk stays";
}

TEST_F(WindowTest, OpenFileLocationHandsTheFolderOfTheSelectedRowToTheDesktop) {
  start_window();
  window_->files().on_drop("\"/srv/data/中文 名.txt\" \"/top.txt\" \"bare.txt\"");
  const tk::Menu& menu = window_->files().menu();
  menu.call("invoke", kOpenFolderEntry);  // no selection: nothing opens
  EXPECT_TRUE(opened_.empty());
  select_row(list_box(file_list), 0);
  menu.call("invoke", kOpenFolderEntry);
  select_row(list_box(file_list), 1);
  menu.call("invoke", kOpenFolderEntry);
  EXPECT_EQ(opened_, Rows({"/srv/data", "/"}));

  // A row without a folder part: the failure reaches the event loop, which writes it out
  // instead of showing a dialog, and the window keeps running.
  select_row(list_box(file_list), 2);
  interp().call("after", "idle", menu.path(), "invoke", kOpenFolderEntry);
  settle();
  ASSERT_EQ(background_errors_.size(), 1u);
  EXPECT_NE(background_errors_[0].find("bare.txt"), std::string::npos) << background_errors_[0];
  EXPECT_EQ(opened_.size(), 2u);
  EXPECT_EQ(interp().call("winfo", "exists", list_box(file_list).path()), "1");
}

TEST_F(WindowTest, AFailingDefaultHandlerIsReportedWithTheFolder) {
  start_window();
  window_->files().on_drop("\"/srv/data/a.txt\"");
  select_row(list_box(file_list), 0);
  handler_failure_ = "无法启动 xdg-open: 文件或文件夹不存在";
  interp().call("after", "idle", window_->files().menu().path(), "invoke", kOpenFolderEntry);
  settle();
  ASSERT_EQ(background_errors_.size(), 1u);
  EXPECT_TRUE(background_errors_[0].starts_with(
      "无法打开文件所在文件夹 /srv/data: 无法启动 xdg-open: 文件或文件夹不存在\n"))
      << background_errors_[0];
  EXPECT_EQ(file_rows(), Rows({"/srv/data/a.txt"}));
}

}  // namespace
}  // namespace quillmere::testing
