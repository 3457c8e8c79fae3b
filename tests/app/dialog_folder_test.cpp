// The file dialogs open in the folder used last, across starts.
#include <filesystem>

#include "window_fixture.h"

namespace quillmere::testing {
namespace {

// The folder a dialog was asked to open in, or "" for the dialog's own choice.
std::string initial_folder(const DialogCall& call) {
  const auto found = call.options.find("-initialdir");
  return found == call.options.end() ? std::string() : found->second;
}

TEST_F(WindowTest, EveryFileDialogOpensInTheFolderUsedLast) {
  for (const char* folder : {"docs", "rules", "out", "more"})
    std::filesystem::create_directories(work_.path() / folder);
  write_bytes(file("rules/set.json"), R"({"rules": [{"find": "a", "replace": "b"}]})");
  start_window();

  answer("tk_getOpenFile", interp().make_list({file("docs/a.txt"), file("more/b.txt")}));
  press(widget(import_files_button));  // the folder of the first file chosen
  answer("tk_getOpenFile", file("rules/set.json"));
  press(widget(import_rules_button));
  answer("tk_getSaveFile", "");  // cancelled: the folder stays
  press(widget(save_rules_as_button));
  answer("tk_chooseDirectory", file("out"));
  press(widget(output_folder_button));
  answer("tk_chooseDirectory", file("more"));
  window_->files().menu().call("invoke", "end");  // 导入文件夹…
  ASSERT_TRUE(pump_until([&] { return !window_->scanning_folder(); }));
  press(widget(import_files_button));

  std::vector<std::string> opened_in;
  for (const char* dialog : {"tk_getOpenFile", "tk_getSaveFile", "tk_chooseDirectory"}) {
    for (const DialogCall& call : dialog_calls(dialog)) opened_in.push_back(initial_folder(call));
  }
  // In the order of the dialog commands: open (files, rules, files), save, choose (output
  // folder, folder import).
  EXPECT_EQ(opened_in, (std::vector<std::string>{"", file("docs"), file("more"), file("rules"),
                                                 file("rules"), file("out")}));
  EXPECT_NE(read_bytes(file("window_settings.ini")).find("dialog_folder=" + file("more") + "\n"),
            std::string::npos);
}

TEST_F(WindowTest, TheFolderIsKeptBesideTheOtherSettingsAndAVanishedOneIsNotUsed) {
  std::filesystem::create_directories(work_.path() / "kept");
  const std::string before = "mode=pattern\nbeside_sources=1\n";
  write_bytes(file("window_settings.ini"), before);
  start_window();
  answer("tk_getOpenFile", file("kept/a.txt"));
  press(widget(import_files_button));
  EXPECT_EQ(read_bytes(file("window_settings.ini")),
            before + "dialog_folder=" + file("kept") + "\n");

  // After a restart the dialogs open there, until the folder is gone.
  window_.reset();
  interp_.reset();
  start_window();
  press(widget(import_files_button));
  std::filesystem::remove(work_.path() / "kept");
  press(widget(import_files_button));
  const std::vector<DialogCall> calls = dialog_calls("tk_getOpenFile");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(initial_folder(calls[0]), file("kept"));
  EXPECT_EQ(initial_folder(calls[1]), "") << "a vanished folder leaves the choice to the dialog";
}

}  // namespace
}  // namespace quillmere::testing
