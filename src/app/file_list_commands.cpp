// The file list's commands: import, drop, clear, pop-up menu, delete, open the folder.
#include <stdexcept>

#include "app/drop_text.h"
#include "app/path_text.h"
#include "app/preview_texts.h"
#include "app/widget_kinds.h"
#include "app/win_gui.h"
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

}  // namespace

void WinGUI::append_file_row(const std::string& path) {
  file_list().append(normalize_path(path));
}

void WinGUI::import_files() {
  if (conversion_running()) return;  // the run holds the lists
  for (const std::string& path : tk::ask_open_files(interp_, kInputFileTypes)) {
    append_file_row(path);
  }
}

void WinGUI::on_drop(const std::string& dropped_text) {
  if (conversion_running()) return;  // the run holds the lists
  for (const std::string& path : parse_drop_text(dropped_text)) append_file_row(path);
}

void WinGUI::clear_file_list() {
  if (conversion_running()) return;  // the run holds the lists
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
}

void WinGUI::delete_selected_file() {
  if (conversion_running()) return;  // the run holds the lists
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
