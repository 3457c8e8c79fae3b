// The file list's commands: import, drop, import a folder, clear, pop-up menu, delete,
// open the folder.
#include "app/file_list/file_list_controller.h"

#include <stdexcept>

#include "app/file_list/drop_text.h"
#include "app/preview/preview_texts.h"
#include "app/window/path_text.h"
#include "app/window/widget_kinds.h"
#include "messages/file_list_texts.h"
#include "tk/dialogs.h"
#include "tk/file_drop.h"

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

// Every widget is looked up by its role in `widgets`. The copies and handles are taken before the
// bindings below, which use them.
FileListController::FileListController(tk::Interpreter& interp, const WindowWidgets& widgets,
                                       FileListWindow window, bool drops)
    : interp_(interp),
      window_(std::move(window)),
      list_(widgets.list_box(WidgetRole::file_list)),
      import_button_(widgets.widget(WidgetRole::import_files_button)),
      clear_button_(widgets.widget(WidgetRole::clear_files_button)),
      convert_button_(widgets.widget(WidgetRole::convert_button)),
      status_(widgets.label(WidgetRole::status_label)) {
  bind_right_button(list_, [this](int x, int y) { show_menu(x, y); });
  if (drops) {
    // Names from the platform drop are quoted and then parsed back by on_drop. This way they take
    // the same path as a text drop: the held check and the folder walk.
    tk::register_file_drop_target(list_, [this](const std::vector<std::string>& names) {
      on_drop(quote_dropped_names(names));
    });
  }
  // Delete does what the pop-up menu's delete entry does.
  list_.bind("<Delete>", tk::bind_action(interp_, command_name("file_list_delete_key"),
                                         [this] { delete_selected(); }));
  create_menu();
}

void FileListController::add_rows(const std::vector<std::string>& paths) {
  std::vector<WalkedFile> files;
  files.reserve(paths.size());
  // Files added one by one get an empty place, so copy_places leaves them out. The FolderScan
  // built from an empty list stands in for a walk.
  for (const std::string& path : paths) files.push_back({path, {}});
  add_rows(files, FolderScan({}));
}

void FileListController::add_rows(const std::vector<WalkedFile>& files, const FolderScan& scan) {
  std::vector<std::string> rows;
  rows.reserve(files.size());
  for (const WalkedFile& file : files) {
    rows.push_back(normalize_path(file.path));
    // places_ grows in step with the rows, so places_[i] belongs to row i. clear and
    // delete_selected keep that pairing.
    places_.push_back(file.place);
  }
  list_.append_all(rows);
  // Scrolls to the last row; nothing is scrolled when no row was added.
  if (!files.empty()) list_.call("see", "end");
  set_status(files_added_status(files.size(), scan.binary_files().size(), scan.filtered_out()));
}

std::map<std::string, std::string> FileListController::copy_places() const {
  std::map<std::string, std::string> places;
  const std::vector<std::string> paths = rows();
  // Goes by index up to the shorter of rows and places_, skipping empty places. With rows a, b, a
  // and places "x", "", "y" the result is only {a: x}, because try_emplace keeps the first.
  for (std::size_t i = 0; i < paths.size() && i < places_.size(); ++i) {
    if (!places_[i].empty()) places.try_emplace(paths[i], places_[i]);
  }
  return places;
}

void FileListController::import_files() {
  if (held()) return;
  const std::vector<std::string> chosen =
      tk::ask_open_files(interp_, kInputFileTypes, window_.dialog_folder());
  if (chosen.empty()) return;  // cancelled
  // The dialog's next folder comes from the first chosen file. It changes only when that path has
  // a folder part.
  if (const std::optional<std::string> folder = folder_part(normalize_path(chosen.front())))
    window_.remember_dialog_folder(*folder);
  add_rows(chosen);
}

void FileListController::on_drop(const std::string& dropped_text) {
  if (held()) return;
  std::vector<std::string> paths = parse_drop_text(dropped_text);
  // Files alone are listed at once; a folder among them is walked first.
  if (!any_folder(paths)) return add_rows(paths);
  // The scan is passed on so the status can also count the binary and filtered-out files.
  scan_folders(std::move(paths), [this](const FolderScan& scan) { add_rows(scan.rows(), scan); });
}

// Unlike a drop, a chosen folder without supported files is not listed: the box says so
// at once, where a listed folder would only fail in the run.
void FileListController::import_folder() {
  if (held()) return;
  const std::optional<std::string> folder =
      tk::ask_directory(interp_, window_.dialog_folder(), std::string(kImportFolderTitle), true);
  if (!folder) return;  // cancelled
  window_.remember_dialog_folder(normalize_path(*folder));
  scan_folders({*folder}, [this, shown = normalize_path(*folder)](const FolderScan& scan) {
    // The walk was given one path, so front() holds that folder's files.
    const std::vector<WalkedFile>& files = scan.files_by_path().front();
    if (files.empty()) {
      std::string patterns;
      const NameFilter filter = window_.name_filter();
      // The box names the filter's include patterns joined by spaces, or "*" when there are none.
      for (const std::string& pattern : filter.include.patterns()) {
        if (!patterns.empty()) patterns += ' ';
        patterns += pattern;
      }
      tk::show_info_box(interp_, std::string(kNoSupportedFilesTitle),
                        no_supported_files_text(patterns.empty() ? "*" : patterns, shown));
    }
    // Called even when nothing was found, so the status still reports the added count, zero
    // included.
    add_rows(files, scan);
  });
}

void FileListController::clear() {
  if (held()) return;
  list_.clear();
  // Cleared with the list so that the places stay paired with the rows.
  places_.clear();
  set_status(std::string(kFileListClearedStatus));
}

void FileListController::create_menu() {
  menu_ = tk::create_menu(interp_, ".file_context_menu");
  menu_.add_command(kDeleteFileEntry, tk::bind_action(interp_, command_name("delete_selected_file"),
                                                      [this] { delete_selected(); }));
  menu_.add_command(kOpenFileFolderEntry,
                    tk::bind_action(interp_, command_name("open_file_location"),
                                    [this] { open_file_location(); }));
  menu_.add_command(kPreviewTitle, tk::bind_action(interp_, command_name("open_preview"),
                                                   [this] { window_.open_preview(); }));
  menu_.add_command(
      std::string(kImportFolderTitle) + "…",
      tk::bind_action(interp_, command_name("import_folder"), [this] { import_folder(); }));
}

// The entries that cannot act are greyed: those of the chosen row without one, the
// preview without rows, those that change the list while a run or a walk holds it.
void FileListController::show_menu(int screen_x, int screen_y) {
  const bool chosen = list_.selected_index().has_value();
  // Delete and import folder change the list, so they also need it not held. Opening the folder
  // only reads the chosen row.
  menu_.enable_entry(kDeleteEntry, chosen && !held());
  menu_.enable_entry(kOpenFolderEntry, chosen);
  // The listbox's size comes back as text, so an empty list is the string "0".
  menu_.enable_entry(kPreviewEntry, list_.call("size") != "0" && !window_.run_going_on());
  menu_.enable_entry(kImportFolderEntry, !held());
  menu_.popup_at(screen_x, screen_y);
}

void FileListController::delete_selected() {
  if (held()) return;
  if (const std::optional<std::size_t> selected = list_.selected_index()) {
    list_.remove(*selected);
    // The same index is taken out of places_ to keep it aligned. The size check covers a places_
    // shorter than the list.
    if (*selected < places_.size()) places_.erase(places_.begin() + static_cast<long>(*selected));
  }
}

void FileListController::open_file_location() {
  const std::optional<std::size_t> selected = list_.selected_index();
  if (!selected) return;
  // at() throws if the selection no longer matches a row.
  const std::string row = list_.rows().at(*selected);
  const std::optional<std::string> folder = folder_part(row);
  // Unhandled on purpose: the event loop writes these failures to standard error.
  if (!folder) throw std::runtime_error(no_folder_part_text(row));
  try {
    window_.open_folder(*folder);
  } catch (const std::exception& failure) {
    // Rethrown with the folder named, so the line on standard error says which folder failed.
    throw std::runtime_error(open_folder_failure_text(*folder, failure.what()));
  }
}

}  // namespace quillmere
