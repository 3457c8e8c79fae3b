// The file list's commands: import, drop, import a folder, clear, pop-up menu, delete,
// open the folder.
#include <stdexcept>

#include "app/file_list/drop_text.h"
#include "app/file_list/folder_files.h"
#include "app/window/path_text.h"
#include "app/preview/preview_texts.h"
#include "app/window/widget_kinds.h"
#include "app/window/win_gui.h"
#include "tk/dialogs.h"

namespace quillmere {
namespace {

// The file types of the import dialog; the first is preselected.
const std::vector<tk::FileType> kInputFileTypes = {
    {"所有支持的文件类型", "*.txt *.md *.html *.csv *.json"},
    {"文本文件", "*.txt"},
    {"Markdown 文件", "*.md"},
    {"HTML 文件", "*.html"},
    {"CSV 文件", "*.csv"},
    {"JSON 文件", "*.json"},
    {"所有文件", "*"},
};

// The folder chooser's title; its menu entry adds "…".
constexpr const char* kImportFolderTitle = "导入文件夹";

}  // namespace

void WinGUI::add_file_rows(const std::vector<std::string>& paths) {
  std::vector<std::string> rows;
  rows.reserve(paths.size());
  for (const std::string& path : paths) rows.push_back(normalize_path(path));
  file_list().append_all(rows);
  if (!paths.empty()) file_list().call("see", "end");
  set_status("已添加 " + std::to_string(paths.size()) + " 个文件");
}

void WinGUI::import_files() {
  if (file_list_held()) return;
  const std::vector<std::string> chosen =
      tk::ask_open_files(interp_, kInputFileTypes, dialog_folder());
  if (chosen.empty()) return;  // cancelled
  remember_folder_of(chosen.front());
  add_file_rows(chosen);
}

void WinGUI::on_drop(const std::string& dropped_text) {
  if (file_list_held()) return;
  std::vector<std::string> paths = parse_drop_text(dropped_text);
  // Files alone are listed at once; a folder among them is walked first.
  if (!any_folder(paths)) return add_file_rows(paths);
  scan_folders(std::move(paths),
               [this](const FolderScan& scan) { add_file_rows(scan.rows()); });
}

// Unlike a drop, a chosen folder without supported files is not listed: the box says so
// at once, where a listed folder would only fail in the run.
void WinGUI::import_folder() {
  if (file_list_held()) return;
  const std::optional<std::string> folder =
      tk::ask_directory(interp_, dialog_folder(), kImportFolderTitle, true);
  if (!folder) return;  // cancelled
  remember_dialog_folder(normalize_path(*folder));
  scan_folders({*folder}, [this, shown = normalize_path(*folder)](const FolderScan& scan) {
    const std::vector<std::string>& files = scan.files_by_path().front();
    if (files.empty()) {
      std::string extensions;
      for (std::string_view extension : kSupportedExtensions) {
        if (!extensions.empty()) extensions += ' ';
        extensions += extension;
      }
      tk::show_info_box(interp_, "提示",
                        "所选文件夹中（包括子文件夹）没有支持的文件（" + extensions + "）：\n" +
                            shown);
    }
    add_file_rows(files);
  });
}

void WinGUI::clear_file_list() {
  if (file_list_held()) return;
  file_list().clear();
  set_status("文件列表已清空");
}

void WinGUI::show_file_context_menu(int screen_x, int screen_y) {
  file_context_menu.popup_at(screen_x, screen_y);
}

void WinGUI::create_file_context_menu() {
  file_context_menu = tk::create_menu(interp_, ".file_context_menu");
  file_context_menu.add_command("删除文件",
                                tk::bind_action(interp_, command_name("delete_selected_file"),
                                                [this] { delete_selected_file(); }));
  file_context_menu.add_command("打开文件所在文件夹",
                                tk::bind_action(interp_, command_name("open_file_location"),
                                                [this] { open_file_location(); }));
  file_context_menu.add_command(kPreviewTitle,
                                tk::bind_action(interp_, command_name("open_preview"),
                                                [this] { open_preview(); }));
  file_context_menu.add_command(
      std::string(kImportFolderTitle) + "…",
      tk::bind_action(interp_, command_name("import_folder"), [this] { import_folder(); }));
}

void WinGUI::delete_selected_file() {
  if (file_list_held()) return;
  if (const std::optional<std::size_t> selected = file_list().selected_index()) {
    file_list().remove(*selected);
  }
}

void WinGUI::open_file_location() {
  const std::optional<std::size_t> selected = file_list().selected_index();
  if (!selected) return;
  const std::string row = file_list().rows().at(*selected);
  const std::optional<std::string> folder = folder_part(row);
  // Unhandled on purpose: the event loop writes these failures to standard error.
  if (!folder) throw std::runtime_error("无法打开文件所在文件夹: 路径没有文件夹部分: " + row);
  try {
    surroundings_.desktop.open_with_default_handler(*folder);
  } catch (const std::exception& failure) {
    throw std::runtime_error("无法打开文件所在文件夹 " + *folder + ": " + failure.what());
  }
}

}  // namespace quillmere
