// The main window: the owner of its widgets and controllers, its start-up, and the
// commands of the window itself (mode, output folder, settings, desktop).
//
// One fixed-size window holds every control at a fixed position: the widget table's place
// at 96 DPI, scaled to the display's resolution when the window is made. The working rule
// set is the window's rule-list model, which the rule list box shows; the rows of the file
// list are the input set; the window also keeps the imported rule file (through its rule
// store) and the chosen output folder. Every command runs on the toolkit's one thread. The
// rule list's commands are its controller's (rule_list_controller.h), the file list's its
// controller's (file_list_controller.h), the Convert run and its stop the run's
// (run_controller.h); the window wires them: the Convert button stops a folder's walk while
// there is one, the run holds the file list, and while a run goes on the commands that would
// change the file list or the rules do nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/file_list/file_list_controller.h"
#include "app/preview/preview_window.h"
#include "app/rule_list/rule_list_controller.h"
#include "app/rule_list/rule_list_model.h"
#include "app/rule_list/rule_store.h"
#include "app/run/run_controller.h"
#include "app/run/run_report_window.h"
#include "app/settings/settings_dialog.h"
#include "app/window/desktop_actions.h"
#include "app/window/window_settings.h"
#include "app/window/window_widgets.h"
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
  // The folder the copies go to once "输出到源文件所在" is off.
  const std::optional<std::string>& output_folder() const { return output_folder_; }

  // The widgets by the role they play (widgets().widget(WidgetRole::convert_button),
  // widgets().list_box(WidgetRole::file_list), ...).
  const WindowWidgets& widgets() const noexcept { return widgets_; }
  // The pop-up menu of the rule list (the file list's is files().menu()).
  const tk::Menu& rule_list_menu() const noexcept { return rule_commands_.menu(); }

  // The file list's commands, and its walk of dropped or chosen folders.
  FileListController& files() noexcept { return *files_; }
  const FileListController& files() const noexcept { return *files_; }

  // The Convert button: stops a folder's walk while there is one; else starts a run, or
  // stops the run in progress after the file in progress (the button then reads
  // kStopRunText).
  void press_convert();
  bool conversion_running() const noexcept { return run_->running(); }
  // A folder's walk is going on, or waits for the answer to its box.
  bool scanning_folder() const noexcept { return files_->scanning(); }
  // The window's close button: during a run it asks whether to stop, and closes once the
  // file in progress is done.
  void close_window() { run_->close_window(); }
  // "输出文件路径": a chosen folder says where the copies go.
  void choose_output_folder();
  // The search mode the three mode boxes stand for (exactly one of them is on): the mode
  // of the rules without one of their own, and the one a rule added from the boxes records.
  SearchMode search_mode() const;
  // The run's options as the window's controls stand.
  ConversionOptions conversion_options() const;
  // "保留原文件名": copies in the output folder keep their sources' names; kept across
  // starts. It takes effect while the copies go into an output folder.
  bool keep_names() const { return setting_value(setting_values_, kKeepNamesSetting) == "1"; }
  void set_keep_names(bool on);
  // The patterns a folder's walk takes ("*.txt;*.md;*.log", ASCII case ignored; "" takes
  // every file); kept across starts.
  std::string file_filter() const {
    return std::string(setting_value(setting_values_, kFileFilterSetting));
  }
  void set_file_filter(std::string patterns);
  // "预览" (the button), "预览替换" (the file list's menu) and F5: what a run would do, in a window of its own; while that window is
  // open, it previews again with the files and rules as they stand now.
  void open_preview();
  // "写出选中的文件" in the preview: converts the job's files (see preview_commands.cpp).
  void write_from_preview(PreviewJob job);
  // The preview window, while there is one (it may have been closed).
  const PreviewWindow* preview() const noexcept { return preview_.get(); }
  // The report of the last run, while there is one (it may have been closed).
  const RunReportWindow* report() const noexcept { return report_.get(); }
  // "设置…": the settings dialog over the window; 确定 keeps its values in the settings
  // file, and the next run and preview read and write as they say.
  void open_settings();
  // The settings dialog, while there is one (it may have been closed).
  SettingsDialog* settings_dialog() noexcept { return settings_dialog_.get(); }
  // The dialog's values as they stand (a key not among them has its row's default).
  const SettingValues& setting_values() const noexcept { return setting_values_; }

  // The rule list and the rule files (see RuleListController).
  void save_current_rules() { rule_commands_.save(); }
  void add_rule_to_config() { rule_commands_.add(); }
  void delete_selected_rule() { rule_commands_.delete_selected(); }
  void edit_selected_rule() { rule_commands_.edit_selected(); }
  // The rule list's commands themselves (switch, move, undo, the edit dialog).
  RuleListController& rule_commands() noexcept { return rule_commands_; }
  void clear_rules_list() { rule_commands_.clear(); }
  void save_rules() { rule_commands_.save_as(); }
  void load_rules() { rule_commands_.import(); }
  void show_context_menu(int screen_x, int screen_y) { rule_commands_.show_menu(screen_x, screen_y); }

  // The desktop.
  void set_icon();
  void open_usage_url();
  // The usage page is being handed to the desktop (its handler is watched for a moment).
  bool opening_usage_page() const noexcept { return usage_opening_.busy(); }

 private:
  // The widgets' roles bound to what their buttons and check buttons do.
  std::vector<RoleAction> role_actions();
  // The named accessors of the roles the rule list's commands use.
  const tk::TreeView& rule_list() const { return widgets_.tree_view(WidgetRole::rule_list); }
  const tk::TextBox& find_box() const { return widgets_.text_box(WidgetRole::find_box); }
  const tk::TextBox& replace_box() const { return widgets_.text_box(WidgetRole::replace_box); }
  const tk::CheckButton& check(WidgetRole role) const { return widgets_.check_button(role); }
  void apply_geometry();
  // After a click on one of the three mode boxes: the one clicked is the only one on (a
  // click on the one that was on leaves it on).
  void choose_mode(WidgetRole clicked);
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
  void bind_preview_key();
  void set_status(const std::string& text);
  FileListWindow file_list_window();
  ConvertSurroundings convert_surroundings();
  // Beside their sources, or a chosen folder that can take them (output_folder_usable);
  // else an error box, and false.
  bool copies_have_a_place();
  // The folder can take the copies: one that is missing is made once the user agrees;
  // one that is no folder or cannot be written is refused in an error box with why.
  bool output_folder_usable(const std::string& folder);
  // The chosen folder in the label beside "输出文件路径", and in its tooltips.
  void show_output_folder();
  // The run's report in its window, replacing the one before.
  void show_report(RunReport report);
  RuleStoreShell rule_store_shell();
  RuleListWindow rule_list_window();

  tk::Interpreter& interp_;
  Surroundings surroundings_;
  RuleListModel rule_list_model_;  // the working rule set; the rule list box shows it
  RuleStore rule_store_;           // holds last_imported_rule_file
  RuleListController rule_commands_;
  std::optional<std::string> output_folder_;
  std::optional<std::string> dialog_folder_;  // the folder the file dialogs used last
  SettingValues setting_values_;              // the settings dialog's
  bool drag_and_drop_ = false;  // tkdnd loaded

  WindowWidgets widgets_;

  std::unique_ptr<PreviewWindow> preview_;
  // The usage page handed to the desktop and watched for a moment (open_usage_url).
  tk::BackgroundWork usage_opening_{interp_};
  std::unique_ptr<RunReportWindow> report_;
  std::unique_ptr<SettingsDialog> settings_dialog_;

  // Last, so that a run or a walk still going on is stopped before anything else is taken
  // down; made once the widgets are there.
  std::unique_ptr<FileListController> files_;
  std::unique_ptr<RunController> run_;
};

}  // namespace quillmere
