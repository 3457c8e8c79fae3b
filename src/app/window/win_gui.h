// The main window: its widgets, its start-up and its commands.
//
// One fixed-size window holds every control at a fixed position: the widget table's place
// at 96 DPI, scaled to the display's resolution when the window is made. The working rule
// set is the window's rule-list model, which the rule list box shows; the rows of the file
// list are the input set; the window also keeps the imported rule file (through its rule
// store) and the chosen output folder. Every command runs on the toolkit's one thread;
// the conversion run goes on a thread of its own, and while it does the commands that
// would change the file list or the rules do nothing (their buttons are disabled). The walk of a dropped or
// chosen folder goes on a thread of its own too, and holds the file list likewise.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/desktop_actions.h"
#include "app/file_list/folder_files.h"
#include "app/preview/preview_window.h"
#include "app/rule_list/rule_list_controller.h"
#include "app/rule_list/rule_list_model.h"
#include "app/rule_list/rule_store.h"
#include "app/window/window_settings.h"
#include "app/run/convert_command.h"
#include "engine/conversion_run.h"
#include "tk/background_work.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

class WinGUI {
 public:
  // Start-up: drag-and-drop support, desktop shortcut, geometry, icon, widgets, the rules
  // of the rule files, the pop-up menus. The interpreter must outlive the window.
  WinGUI(tk::Interpreter& interp, Surroundings surroundings);
  WinGUI(const WinGUI&) = delete;
  WinGUI& operator=(const WinGUI&) = delete;

  const std::optional<std::string>& last_imported_rule_file() const {
    return rule_store_.last_imported_rule_file();
  }
  const std::optional<std::string>& output_path() const { return output_path_; }

  // The widgets by the role they play; the fields keep the ids of the widget table.
  const tk::ListBox& file_list() const noexcept { return tk_list_box_m3jw7ahp; }
  const tk::ListBox& rule_list() const noexcept { return tk_list_box_m3jw7v3q; }
  const tk::Widget& import_files_button() const noexcept { return tk_button_m3jwdczw; }
  const tk::Widget& output_folder_button() const noexcept { return tk_button_m3jwdrr5; }
  const tk::Widget& clear_files_button() const noexcept { return tk_button_m3jwfp3m; }
  const tk::CheckButton& beside_sources_check() const noexcept { return tk_check_button_m3jwld34; }
  const tk::Widget& import_rules_button() const noexcept { return tk_button_m3jwop1a; }
  const tk::Widget& save_rules_button() const noexcept { return tk_button_m3jwpx0v; }
  const tk::TextBox& find_box() const noexcept { return tk_text_m3jws3md; }
  const tk::Label& find_caption() const noexcept { return tk_label_m3jwstcw; }
  const tk::Label& replace_caption() const noexcept { return tk_label_m3jwttkr; }
  const tk::Widget& add_rule_button() const noexcept { return tk_button_m3jwwyms; }
  const tk::Widget& save_rules_as_button() const noexcept { return tk_button_m3jwyapr; }
  const tk::Widget& clear_rules_button() const noexcept { return tk_button_m3k5549l; }
  const tk::Widget& convert_button() const noexcept { return tk_button_m3jwz519; }
  const tk::TextBox& replace_box() const noexcept { return tk_text_m3jx31pb; }
  const tk::Label& version_label() const noexcept { return tk_label_m3jx3nvs; }
  const tk::Label& status_label() const noexcept { return tk_label_conversion_status; }
  const tk::CheckButton& plain_check() const noexcept { return tk_check_button_m3kbnzrz; }
  const tk::CheckButton& extended_check() const noexcept { return tk_check_button_m3kbogrh; }
  const tk::CheckButton& pattern_check() const noexcept { return tk_check_button_m3kbosq4; }
  const tk::Widget& usage_button() const noexcept { return tk_button_m3mre811; }
  const tk::Label& file_list_caption() const noexcept { return tk_label_m3nwl95j; }
  const tk::Label& rule_list_caption() const noexcept { return tk_label_m3nwlykl; }
  // The pop-up menus of the rule list and the file list.
  const tk::Menu& rule_list_menu() const noexcept { return rule_commands_.menu(); }
  const tk::Menu& file_list_menu() const noexcept { return file_context_menu; }

  // Conversion and output. While a run goes on, the Convert button reads "停止转换" and
  // stops it after the file in progress.
  void apply_rules();
  bool conversion_running() const noexcept { return conversion_.busy(); }
  // The window's close button: during a run it asks whether to stop, and closes once the
  // file in progress is done.
  void close_window();
  void set_output_path();
  // The search mode the three mode boxes stand for (exactly one of them is on).
  SearchMode search_mode() const;
  // The run's options as the window's controls stand.
  ConversionOptions conversion_options() const;
  // "预览替换" (and F5): what a run would do, in a window of its own; while that window is
  // open, it previews again with the files and rules as they stand now.
  void open_preview();
  // The preview window, while there is one (it may have been closed).
  const PreviewWindow* preview() const noexcept { return preview_.get(); }

  // The file list. Every way in says how many rows it added ("已添加 N 个文件"); a
  // dropped folder, and one chosen with "导入文件夹…", adds the supported files in it and
  // its subfolders (see FolderScan).
  //
  // A drop that names a folder, and a chosen folder, are walked on a thread of their own:
  // meanwhile the status counts the files found ("正在扫描文件夹… N"), the Convert button
  // reads "停止扫描" and stops the walk (nothing is added), and the file list's commands
  // do nothing. Past kFilesBeforeAsking files a box asks whether to go on and add them all
  // (是) or to add none (否).
  void import_files();
  void on_drop(const std::string& dropped_text);
  void import_folder();
  void clear_file_list();
  void show_file_context_menu(int screen_x, int screen_y);
  void delete_selected_file();
  void open_file_location();
  // A folder's walk is going on, or waits for the answer to its box.
  bool scanning_folder() const noexcept { return scan_ != nullptr; }

  // The rule list and the rule files (see RuleListController).
  void save_current_rules() { rule_commands_.save(); }
  void add_rule_to_config() { rule_commands_.add(); }
  void delete_selected_rule() { rule_commands_.delete_selected(); }
  void modify_selected_rule() { rule_commands_.modify_selected(); }
  void clear_rules_list() { rule_commands_.clear(); }
  void save_rules() { rule_commands_.save_as(); }
  void load_rules() { rule_commands_.import(); }
  void show_context_menu(int screen_x, int screen_y) { rule_commands_.show_menu(screen_x, screen_y); }

  // The desktop.
  void set_icon();
  void open_usage_url();

 private:
  void apply_geometry();
  // After a click on one of the three mode boxes: the one turned on is the only one on;
  // turning off the one that was on turns "普通式" on.
  void choose_mode(const tk::CheckButton& clicked);
  // The mode, the output folder and the box, kept across starts in their own file; a file
  // that cannot be written is reported on standard error only.
  void apply_settings(const WindowSettings& settings);
  void save_settings();
  // Where the next file dialog opens: the folder used last while it exists, else "" (the
  // dialog's own choice).
  std::string dialog_folder() const;
  // A dialog has been used in this folder: the next one opens there, now and after a restart.
  void remember_dialog_folder(const std::string& folder);
  // The folder part of a path a file dialog returned.
  void remember_folder_of(const std::string& chosen_file);
  void create_widgets();
  void create_file_context_menu();
  void bind_preview_key();
  void set_status(const std::string& text);
  ConvertSurroundings convert_surroundings();
  // Beside their sources, or a chosen folder; else an error box, and false.
  bool copies_have_a_place();
  // The Convert button's text and the controls that are off while a run goes on.
  void show_run_controls(bool running);
  // A run or a folder's walk is going on: the file list stays as it is.
  bool file_list_held() const noexcept { return conversion_running() || scanning_folder(); }
  // The walk of the paths of a drop or of the chooser; `finish` gets the finished walk.
  void scan_folders(std::vector<std::string> paths, std::function<void(const FolderScan&)> finish);
  // Goes on with the walk until it is done, stopped, or past `limit` files.
  void walk_on(std::size_t limit);
  void after_walk(FolderScan::Step step);
  void end_scan();
  // The Convert button's text and the file list's buttons while a walk goes on.
  void show_scan_controls(bool scanning);
  // Appends the rows, shows the last of them and says how many were added.
  void add_file_rows(const std::vector<std::string>& paths);
  RuleStoreShell rule_store_shell();
  RuleListWindow rule_list_window();

  tk::Interpreter& interp_;
  Surroundings surroundings_;
  RuleListModel rule_list_model_;  // the working rule set; the rule list box shows it
  RuleStore rule_store_;           // holds last_imported_rule_file
  RuleListController rule_commands_;
  std::optional<std::string> output_path_;
  std::optional<std::string> dialog_folder_;  // the folder the file dialogs used last
  bool drag_and_drop_ = false;  // tkdnd loaded

  // In the order of the widget table.
  tk::ListBox tk_list_box_m3jw7ahp;
  tk::ListBox tk_list_box_m3jw7v3q;
  tk::Widget tk_button_m3jwdczw;
  tk::Widget tk_button_m3jwdrr5;
  tk::Widget tk_button_m3jwfp3m;
  tk::CheckButton tk_check_button_m3jwld34;
  tk::Widget tk_button_m3jwop1a;
  tk::Widget tk_button_m3jwpx0v;
  tk::TextBox tk_text_m3jws3md;
  tk::Label tk_label_m3jwstcw;
  tk::Label tk_label_m3jwttkr;
  tk::Widget tk_button_m3jwwyms;
  tk::Widget tk_button_m3jwyapr;
  tk::Widget tk_button_m3k5549l;
  tk::Widget tk_button_m3jwz519;
  tk::TextBox tk_text_m3jx31pb;
  tk::Label tk_label_m3jx3nvs;
  tk::Label tk_label_conversion_status;
  tk::CheckButton tk_check_button_m3kbnzrz;
  tk::CheckButton tk_check_button_m3kbogrh;
  tk::CheckButton tk_check_button_m3kbosq4;
  tk::Widget tk_button_m3mre811;
  tk::Label tk_label_m3nwl95j;
  tk::Label tk_label_m3nwlykl;

  tk::Menu file_context_menu;

  std::unique_ptr<PreviewWindow> preview_;

  // The folder walk in progress, and what its end does.
  std::shared_ptr<FolderScan> scan_;
  std::function<void(const FolderScan&)> scan_finish_;

  // Last, so that a run or a walk still going on is stopped before anything else is taken
  // down.
  bool close_after_run_ = false;
  tk::BackgroundWork conversion_{interp_};
  tk::BackgroundWork folder_walk_{interp_};
};

}  // namespace quillmere
