// The preview window "预览替换": a table of what a run would do with each listed file, and
// below it the changed lines and the per-rule counts of the file chosen in the table.
//
// The preview works on a thread of its own (see preview_run.h) and fills the table as the
// files are done; the window and the main window take input meanwhile. Closing the window
// stops the work. There is one preview window at a time, named ".preview".
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/preview/preview_run.h"
#include "app/preview/preview_texts.h"
#include "tk/background_work.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

class PreviewWindow {
 public:
  // Opens the window over the main window. `again` runs on F5 in the window: its owner
  // previews again with the rules and files as they stand then (see run). `write` runs
  // on "写出选中的文件" with the job the table was filled from, its paths the checked
  // files' in their order: its owner converts them (and closes the window when done).
  PreviewWindow(tk::Interpreter& interp, std::function<void()> again,
                std::function<void(PreviewJob job)> write);
  // Stops the work and waits for it, and destroys the window if it is still there.
  ~PreviewWindow();
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  // Fills the table anew from a preview of `job`. A preview still in progress is asked to
  // stop and its rows are dropped; the new one starts as soon as it has.
  void run(PreviewJob job);
  // Runs with the rules of the preview and what it did each time a preview went through
  // its files (not when it was stopped or failed).
  void on_counted(std::function<void(const RuleSet& rules, const RunSummary& summary)> counted) {
    counted_ = std::move(counted);
  }
  // "关闭" and the window's close box: the work is asked to stop (it ends on its own thread
  // without holding anything up) and the window goes at once.
  void close();
  bool is_open() const noexcept { return open_; }
  // The table is still being filled.
  bool filling() const noexcept { return work_.busy() || pending_.has_value(); }
  // Brings the window to the front.
  void raise() const;
  // Each file's row has a check box in its first column, all on at first; a click on it,
  // Space on the chosen row, or toggle(row_id(i)) turns one on or off, the column's
  // heading (toggle_all) all of them: off when all are on, else on.
  void toggle(const std::string& item);
  void toggle_all();
  std::vector<std::string> checked_paths() const;
  // "写出选中的文件": hands the job with the checked files to `write`; only once the table
  // is filled, and while no write goes on (set_writing).
  void write_checked();
  void set_writing(bool writing);
  // The table's pop-up menu, "按其他编码读取": previews the file of row `index` again
  // read in `choice` (ReadChoice::automatic: by the read order), with the rules and
  // options of the preview that filled the table, and shows it in its row. Nothing while
  // the table is still being filled.
  void reread(std::size_t index, ReadChoice choice);

  // The widgets, for those who drive the window.
  const tk::Widget& window() const noexcept { return window_; }
  // Columns write (kCheckedMark or kUncheckedMark), file (the shown path), encoding, replacements, outcome, path (the whole path,
  // not shown); one row per file, with the item id row_id(index). The counts are grouped
  // (grouped_digits), and their column grows to fit the widest.
  const tk::Widget& table() const noexcept { return table_; }
  // Progress while the table fills, then the totals.
  const tk::Label& status_label() const noexcept { return status_; }
  // The whole path of the chosen file.
  const tk::Label& path_label() const noexcept { return path_; }
  // The chosen file's changed lines; tags line_number, removed, inserted, note.
  const tk::Widget& detail() const noexcept { return detail_; }
  // Columns rule, count: the chosen file's replacements by rule, the counts grouped and
  // their column as wide as the widest needs.
  const tk::Widget& rule_table() const noexcept { return rules_; }
  const tk::Widget& close_button() const noexcept { return close_button_; }
  const tk::Widget& write_button() const noexcept { return write_button_; }
  // The table's pop-up menu (its one entry, the cascade of the read encodings).
  const tk::Menu& row_menu() const noexcept { return row_menu_; }
  static std::string row_id(std::size_t index);

 private:
  void create_widgets();
  void create_row_menu();
  void show_row_menu(int x, int y, int screen_x, int screen_y);
  void start(PreviewJob job);
  // Starts the work on `job`; `reread` names the row whose file it previews again.
  void start_work(PreviewJob job, std::optional<std::size_t> reread);
  void heard(RunEvent& event);
  void on_file_started(std::size_t index);
  void on_file_progress(int percent);
  void on_row(std::size_t index, PreviewRow row);
  void on_work_finished();
  void on_destroyed();
  void show_status();
  void show_write_button();
  void set_checked(std::size_t index, bool on);
  // The index of a row's item id, when it names one.
  std::optional<std::size_t> index_of(const std::string& item) const;
  void show_selected();
  void show_file(std::size_t index);
  void set_detail(const std::vector<std::string>& text_and_tags);
  // Widens a column of a table (a count, the encoding) when the text would not fit it, and
  // takes the room from the table's column `giver` (the one that stretches), so that the
  // columns still fit the table however its columns were shared out before; whether the
  // giver gave any.
  bool fit_count_column(const tk::Widget& table, const char* column, const std::string& count,
                        const char* giver) const;
  // The path as the table's path column shows it: whole, or as much of its end as fits.
  std::string shown_path(const std::string& path) const;

  tk::Interpreter& interp_;
  std::function<void()> again_;
  std::function<void(PreviewJob job)> write_;
  std::function<void(const RuleSet&, const RunSummary&)> counted_;
  RuleSet rules_run_;  // the rules of the preview in progress
  tk::Widget window_;
  tk::Widget table_;
  tk::Label status_;
  tk::Label path_;
  tk::Widget detail_;
  tk::Widget rules_;
  tk::Widget close_button_;
  tk::Widget write_button_;
  tk::Menu row_menu_;
  tk::Menu encodings_menu_;
  std::optional<std::size_t> menu_row_;  // the row the menu was posted over

  bool open_ = true;
  // Which run the posted results belong to; results of an earlier one are dropped.
  unsigned generation_ = 0;
  std::optional<PreviewJob> pending_;  // waits for the run in progress to stop
  std::optional<PreviewJob> job_;      // the one that filled the table
  // The row of the file the work in progress previews again, whose events are that row's.
  std::optional<std::size_t> rereading_;
  std::vector<std::string> paths_;
  std::vector<std::string> rule_texts_;
  // The font of the table and the room for a path in its column.
  std::string path_font_;
  int path_room_ = 0;
  std::vector<std::optional<PreviewRow>> rows_;  // by file, once done
  std::vector<bool> checked_;                    // by file: written by "写出选中的文件"
  bool writing_ = false;
  std::size_t done_ = 0;
  std::optional<int> percent_;  // of the file in progress
  std::optional<RunSummary> summary_;   // once the run has gone through every file
  std::optional<std::string> failure_;  // the run as a whole could not go on
  // Last, so that the work is stopped and joined before anything it posts to goes.
  tk::BackgroundWork work_;
};

}  // namespace quillmere
