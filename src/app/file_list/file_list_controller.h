// The file list's controller: its commands (import, drop, import a folder, clear, delete,
// open the folder), its pop-up menu, and the walk of a dropped or chosen folder.
//
// Every way in says how many rows it added; a dropped folder, and one chosen with the
// menu's kImportFolderTitle entry, adds the files in it and its subfolders that the
// window's filter takes and that are not binary, in natural order (see FolderScan), and
// the status says what was left out. Each such row keeps its place below the folder, so
// that its copy in an output folder goes there too; files added one by one have none. A
// drop that names a folder, and a chosen folder, are walked on a thread of
// their own: meanwhile the status counts the files found, the Convert button stops the
// walk (nothing is added), and the list's commands do nothing. Past kFilesBeforeAsking
// files a box asks whether to go on and add them all or to add none. The words are in
// messages/file_list_texts.h. While a run goes on the list stays as it is too.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/window_widgets.h"
#include "fs/folder_walk.h"
#include "fs/name_patterns.h"
#include "tk/background_work.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

// How many files a dropped or chosen folder adds before the window asks whether to add
// more: a walk that has found more than this many stops and waits for the answer.
inline constexpr std::size_t kFilesBeforeAsking = 100000;

// What the file list asks of the window it is in.
struct FileListWindow {
  // A conversion run goes on: the list stays as it is.
  std::function<bool()> run_going_on;
  // Where the next file dialog opens ("" for the dialog's own choice), and the folder a
  // dialog has just been used in.
  std::function<std::string()> dialog_folder;
  std::function<void(const std::string& folder)> remember_dialog_folder;
  // Opens a folder with the desktop's default handler; throws std::runtime_error.
  std::function<void(const std::string& folder)> open_folder;
  // The pop-up menu's "预览替换".
  Action open_preview;
  // The files a folder's walk takes (the window's filter setting).
  std::function<NameFilter()> name_filter;
};

class FileListController {
 public:
  // Takes the window's file list (the right mouse button opens the pop-up menu, Delete
  // deletes the chosen row, dropped files come in when `drops` is true), its buttons and
  // its status label.
  FileListController(tk::Interpreter& interp, const WindowWidgets& widgets, FileListWindow window,
                     bool drops);
  FileListController(const FileListController&) = delete;
  FileListController& operator=(const FileListController&) = delete;

  void import_files();
  void on_drop(const std::string& dropped_text);
  void import_folder();
  void clear();
  void delete_selected();
  void open_file_location();

  // The list's rows, top to bottom.
  std::vector<std::string> rows() const { return list_.rows(); }
  // The places below their folders of the rows that came from a folder's walk, by the
  // row's path (ConversionOptions::copy_places); a path listed more than once has the
  // place of its first row.
  std::map<std::string, std::string> copy_places() const;
  const tk::Menu& menu() const noexcept { return menu_; }
  // The pop-up menu at a screen position, its entries that cannot act greyed.
  void show_menu(int screen_x, int screen_y);
  // The menu's entries by their place.
  static constexpr std::size_t kDeleteEntry = 0;
  static constexpr std::size_t kOpenFolderEntry = 1;
  static constexpr std::size_t kPreviewEntry = 2;
  static constexpr std::size_t kImportFolderEntry = 3;
  // A folder's walk is going on, or waits for the answer to its box.
  bool scanning() const noexcept { return scan_ != nullptr; }
  // The Convert button during a walk: the walk stops and nothing is added.
  void stop_scan() noexcept { folder_walk_.request_stop(); }

 private:
  // A run or a folder's walk is going on: the file list stays as it is.
  bool held() const { return window_.run_going_on() || scanning(); }
  void create_menu();
  void set_status(const std::string& text) const { status_.set_text(text); }
  // Appends the rows, shows the last of them and says how many were added (and, after a
  // walk, what it left out).
  void add_rows(const std::vector<std::string>& paths);
  void add_rows(const std::vector<WalkedFile>& files, const FolderScan& scan);
  // The walk of the paths of a drop or of the chooser; `finish` gets the finished walk.
  void scan_folders(std::vector<std::string> paths, std::function<void(const FolderScan&)> finish);
  // Goes on with the walk until it is done, stopped, or past `limit` files.
  void walk_on(std::size_t limit);
  void after_walk(FolderScan::Step step);
  void end_scan();
  // The Convert button's text and the list's buttons while a walk goes on.
  void show_scan_controls(bool scanning);

  tk::Interpreter& interp_;
  FileListWindow window_;
  tk::ListBox list_;
  tk::Widget import_button_;
  tk::Widget clear_button_;
  tk::Widget convert_button_;
  tk::Label status_;
  tk::Menu menu_;
  // Beside the list's rows, in their order: each row's place below its folder.
  std::vector<std::string> places_;

  // The folder walk in progress, and what its end does.
  std::shared_ptr<FolderScan> scan_;
  std::function<void(const FolderScan&)> scan_finish_;
  // Last, so that a walk still going on is stopped before anything else is taken down.
  tk::BackgroundWork folder_walk_{interp_};
};

}  // namespace quillmere
