// The preview window: its widgets, the rows as the work hands them over, the chosen file.
#include "app/preview/preview_window.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/preview/preview_detail.h"
#include "app/run/posted_run_events.h"
#include "app/settings/settings_rows.h"
#include "app/window/widget_kinds.h"
#include "messages/chinese_conversion_text.h"
#include "engine/encoding_choices.h"
#include "rule_sets/rule_rows.h"

namespace quillmere {
namespace {

// The toplevel's path as kLayoutScript creates it; close and the destructor destroy the window by
// it.
constexpr const char* kWindowPath = ".preview";
// Rows are named "file" followed by their index in paths_ ("file0", "file1", ...); index_of and
// show_row_menu read the index back from the name.
constexpr std::string_view kRowIdPrefix = "file";
// Room in pixels that a cell of the table keeps free around its text.
constexpr int kCellPadding = 12;

// The window's layout; the commands it names are bound by the window.
constexpr const char* kLayoutScript = R"tcl(
toplevel .preview
wm withdraw .preview
wm transient .preview .
wm minsize .preview 640 460
set width [expr {min(960, [winfo screenwidth .])}]
set height [expr {min(680, [winfo screenheight .] - 40)}]
set x [expr {max(0, [winfo rootx .] + ([winfo width .] - $width) / 2)}]
set y [expr {max(0, [winfo rooty .] + ([winfo height .] - $height) / 2)}]
wm geometry .preview ${width}x${height}+$x+$y
unset width height x y

ttk::frame .preview.files
ttk::treeview .preview.files.table -columns {write file encoding replacements outcome path} \
    -displaycolumns {write file encoding replacements outcome} -show headings -selectmode browse \
    -height 10 -yscrollcommand {.preview.files.scroll set}
ttk::scrollbar .preview.files.scroll -orient vertical -command {.preview.files.table yview}
.preview.files.table heading write -text ☑ -anchor center \
    -command ::quillmere::command::preview_toggle_all
.preview.files.table column write -width 36 -stretch 0 -anchor center
.preview.files.table heading file -text 文件 -anchor w
.preview.files.table heading encoding -text 编码 -anchor w
.preview.files.table heading replacements -text 替换 -anchor e
.preview.files.table heading outcome -text 结果 -anchor w
.preview.files.table column file -width 480 -stretch 1 -anchor w
.preview.files.table column encoding -width 90 -stretch 0 -anchor w
.preview.files.table column replacements -width 70 -stretch 0 -anchor e
.preview.files.table column outcome -width 240 -stretch 1 -anchor w
.preview.files.table tag configure failed -foreground #c62828
.preview.files.table tag configure doubted -foreground #e65100
pack .preview.files.scroll -side right -fill y
pack .preview.files.table -side left -fill both -expand 1

ttk::label .preview.status -anchor w
ttk::label .preview.path -anchor w

ttk::frame .preview.lower
ttk::frame .preview.lower.changes
text .preview.lower.changes.text -wrap none -height 16 -font TkFixedFont -state disabled \
    -yscrollcommand {.preview.lower.changes.y set} -xscrollcommand {.preview.lower.changes.x set}
ttk::scrollbar .preview.lower.changes.y -orient vertical \
    -command {.preview.lower.changes.text yview}
ttk::scrollbar .preview.lower.changes.x -orient horizontal \
    -command {.preview.lower.changes.text xview}
.preview.lower.changes.text tag configure line_number -foreground #78909c
.preview.lower.changes.text tag configure removed -background #ffd7d7 -foreground #b71c1c
.preview.lower.changes.text tag configure inserted -background #d2f4d2 -foreground #1b5e20
.preview.lower.changes.text tag configure note -foreground #546e7a
grid .preview.lower.changes.text .preview.lower.changes.y -sticky nsew
grid .preview.lower.changes.x -sticky ew
grid rowconfigure .preview.lower.changes 0 -weight 1
grid columnconfigure .preview.lower.changes 0 -weight 1
ttk::treeview .preview.lower.rules -columns {rule count} -show headings -selectmode none
.preview.lower.rules heading rule -text 规则 -anchor w
.preview.lower.rules heading count -text 替换 -anchor e
.preview.lower.rules column rule -width 200 -stretch 1 -anchor w
.preview.lower.rules column count -width 60 -stretch 0 -anchor e
pack .preview.lower.rules -side right -fill y -padx {8 0}
pack .preview.lower.changes -side left -fill both -expand 1

ttk::frame .preview.buttons
ttk::button .preview.buttons.close -text 关闭 -command ::quillmere::command::preview_close
ttk::button .preview.buttons.write -command ::quillmere::command::preview_write -state disabled
pack .preview.buttons.close -side right
pack .preview.buttons.write -side right -padx {0 8}

pack .preview.files -side top -fill both -expand 1 -padx 8 -pady {8 0}
pack .preview.status -side top -fill x -padx 8 -pady 4
pack .preview.buttons -side bottom -fill x -padx 8 -pady 8
pack .preview.path -side top -fill x -padx 8
pack .preview.lower -side top -fill both -expand 1 -padx 8 -pady {4 0}

wm protocol .preview WM_DELETE_WINDOW ::quillmere::command::preview_close
bind .preview <F5> ::quillmere::command::preview_again
bind .preview <Destroy> {if {"%W" eq ".preview"} ::quillmere::command::preview_destroyed}
bind .preview.files.table <<TreeviewSelect>> ::quillmere::command::preview_select
# A click in the check column, or Space on the chosen row, turns its file on or off.
bind .preview.files.table <Button-1> {
  if {[%W identify region %x %y] eq "cell" && [%W identify column %x %y] eq "#1"} {
    ::quillmere::command::preview_toggle [%W identify item %x %y]
  }
}
bind .preview.files.table <space> {::quillmere::command::preview_toggle [%W focus]}
bind .preview.files.table <Button-3> {::quillmere::command::preview_row_menu %x %y %X %Y}
wm deiconify .preview
)tcl";

// Maps a mark to the text tag that kLayoutScript configures; none gives an empty tag list, so its
// text is inserted untagged.
const char* tag_of(DetailMark mark) {
  switch (mark) {
    case DetailMark::none:
      return "";
    case DetailMark::line_number:
      return "line_number";
    case DetailMark::removed:
      return "removed";
    case DetailMark::inserted:
      return "inserted";
    case DetailMark::note:
      return "note";
  }
  return "";
}

}  // namespace

std::string PreviewWindow::row_id(std::size_t index) {
  return std::string(kRowIdPrefix) + std::to_string(index);
}

// Building the window runs create_widgets, which evaluates the layout script, so the window is
// shown as soon as it is constructed; again_ is called on F5 in the window and write_ with the
// checked files' job.
PreviewWindow::PreviewWindow(tk::Interpreter& interp, std::function<void()> again,
                             std::function<void(PreviewJob job)> write)
    : interp_(interp), again_(std::move(again)), write_(std::move(write)), work_(interp) {
  create_widgets();
}

PreviewWindow::~PreviewWindow() {
  // close and on_destroyed clear open_ first, so a window already gone is not destroyed a second
  // time.
  if (!open_) return;
  open_ = false;
  try {
    interp_.call("destroy", kWindowPath);
  } catch (const std::exception&) {
    // The toolkit is going away with the window in it.
  }
}

void PreviewWindow::create_widgets() {
  // The commands are bound before the layout script runs, as its buttons, heading and bindings
  // name them.
  tk::bind_action(interp_, command_name("preview_close"), [this] { close(); });
  tk::bind_action(interp_, command_name("preview_again"), [this] { again_(); });
  tk::bind_action(interp_, command_name("preview_destroyed"), [this] { on_destroyed(); });
  tk::bind_action(interp_, command_name("preview_select"), [this] { show_selected(); });
  tk::bind_action(interp_, command_name("preview_write"), [this] { write_checked(); });
  tk::bind_action(interp_, command_name("preview_toggle_all"), [this] { toggle_all(); });
  // preview_toggle gets the row's item name from the bindings; a call with no argument does
  // nothing.
  interp_.create_command(command_name("preview_toggle"), [this](const tk::CommandArgs& args) {
    if (!args.empty()) toggle(args.front());
    return std::string();
  });
  interp_.eval(kLayoutScript);
  const std::string top = kWindowPath;
  window_ = tk::Widget(interp_, top);
  interp_.call("wm", "title", top, kPreviewTitle);
  table_ = tk::Widget(interp_, top + ".files.table");
  status_ = tk::Label(tk::Widget(interp_, top + ".status"));
  path_ = tk::Label(tk::Widget(interp_, top + ".path"));
  detail_ = tk::Widget(interp_, top + ".lower.changes.text");
  rules_ = tk::Widget(interp_, top + ".lower.rules");
  close_button_ = tk::Widget(interp_, top + ".buttons.close");
  write_button_ = tk::Widget(interp_, top + ".buttons.write");
  write_button_.configure("-text", kWriteCheckedText);
  create_row_menu();
}

void PreviewWindow::create_row_menu() {
  const std::string top = kWindowPath;
  row_menu_ = tk::create_menu(interp_, top + ".menu");
  encodings_menu_ = tk::create_menu(interp_, top + ".menu.encodings");
  row_menu_.call("add", "cascade", "-label", kReadInAnotherEncoding, "-menu",
                 encodings_menu_.path());
  // The read encodings as the settings dialog names them.
  const auto rows = settings_rows();
  const auto row = std::ranges::find(rows, kReadEncodingSetting, &SettingRow::key);
  for (const SettingOption& option : row->options) {
    const std::optional<ReadChoice> choice = read_choice_named(option.value);
    // Only options that read_choice_named turns into a choice get an entry.
    if (!choice) continue;
    encodings_menu_.add_command(
        option.label,
        tk::bind_action(interp_, command_name("preview_read_" + std::string(option.value)),
                        [this, choice = *choice] {
                          // menu_row_ is the row the menu was opened on, set by show_row_menu just
                          // before the menu pops up.
                          if (menu_row_) reread(*menu_row_, choice);
                        }));
  }
  // Gets the pointer's %x %y within the table and %X %Y on the screen from the <Button-3> binding.
  interp_.create_command(command_name("preview_row_menu"), [this](const tk::CommandArgs& args) {
    show_row_menu(std::stoi(args.at(0)), std::stoi(args.at(1)), std::stoi(args.at(2)),
                  std::stoi(args.at(3)));
    return std::string();
  });
}

void PreviewWindow::show_row_menu(int x, int y, int screen_x, int screen_y) {
  // identify row gives an empty name outside any row, which fails the prefix check below.
  const std::string item = table_.call("identify", "row", std::to_string(x), std::to_string(y));
  // The row of an earlier menu is cleared first, so a click beside the rows leaves no stale row
  // for the encodings menu.
  menu_row_.reset();
  std::size_t index = 0;
  const char* digits = item.data() + kRowIdPrefix.size();
  if (!item.starts_with(kRowIdPrefix) ||
      std::from_chars(digits, item.data() + item.size(), index).ec != std::errc() ||
      index >= paths_.size())
    return;
  menu_row_ = index;
  // Choosing the clicked row also shows its file in the detail area through the <<TreeviewSelect>>
  // binding.
  table_.call("selection", "set", item);
  // The file can be read again once the table is filled.
  row_menu_.call("entryconfigure", "0", "-state", filling() ? "disabled" : "normal");
  // Entry 0 is the only entry, the cascade of read encodings; it is disabled while the table is
  // still filling.
  row_menu_.popup_at(screen_x, screen_y);
}

bool PreviewWindow::fit_count_column(const tk::Widget& table, const char* column,
                                     const std::string& count, const char* giver) const {
  // The count is measured in the table's font, plus room for the cell's padding, and compared with
  // the column's current width.
  const int needed = std::stoi(interp_.call("font", "measure", path_font_, count)) + kCellPadding;
  const int width = std::stoi(table.call("column", column, "-width"));
  // Only ever wider: a column that changed width with every row would keep moving.
  if (needed <= width) return false;
  // The column widens even when the giver cannot give; the table then reaches past its right edge.
  table.call("column", column, "-width", std::to_string(needed));
  // A shown table keeps its columns' widths as they are set, past its right edge too.
  const int giver_width = std::stoi(table.call("column", giver, "-width"));
  // The giver shrinks by at most the widening and never below its minwidth: widening 70 to 90 with
  // a giver of 480 takes 20, leaving it 460; true is returned only when the giver did narrow, so
  // the caller knows the paths need shortening again.
  const int given = std::min(needed - width,
                             giver_width - std::stoi(table.call("column", giver, "-minwidth")));
  if (given <= 0) return false;
  table.call("column", giver, "-width", std::to_string(giver_width - given));
  return true;
}

std::string PreviewWindow::shown_path(const std::string& path) const {
  auto fits = [&](const std::string& text) {
    return std::stoi(interp_.call("font", "measure", path_font_, text)) <= path_room_;
  };
  // A path that fits as it is is shown whole.
  if (fits(path)) return path;
  // The most characters of the path's end that fit; the bytes bound the characters.
  std::size_t low = 2;
  // A tail has at most as many characters as the path has bytes, so the byte count bounds the
  // search from above.
  std::size_t high = path.size();
  while (low < high) {
    // Rounding the middle up lets low = middle always move, so the search ends; it finds the
    // longest tail that fits, or 2 characters when none does.
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(path_tail(path, middle))) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return path_tail(path, low);
}

void PreviewWindow::raise() const {
  if (!open_) return;
  interp_.call("wm", "deiconify", kWindowPath);
  interp_.call("raise", kWindowPath);
}

// A run asked for while work is busy waits in pending_ and starts from on_work_finished once the
// stopped work ends; a later request replaces a waiting one.
void PreviewWindow::run(PreviewJob job) {
  if (!open_) return;
  if (work_.busy()) {
    // The rows still coming belong to the run that is stopping.
    ++generation_;
    pending_ = std::move(job);
    work_.request_stop();
    return;
  }
  start(std::move(job));
}

// Starts a fresh preview: every row empty and checked, the counts and totals cleared, and job_ and
// rules_run_ kept for writing the checked files, reading a row again and reporting counts.
void PreviewWindow::start(PreviewJob job) {
  paths_ = job.paths;
  rule_texts_ = rules_as_shown(job.rules);
  rules_run_ = job.rules;
  rows_.assign(paths_.size(), std::nullopt);
  checked_.assign(paths_.size(), true);
  // The job is copied here because it is moved into the work below.
  job_ = job;
  // The path column is measured in the treeview style's font, with TkDefaultFont when the style
  // names none.
  path_font_ = interp_.call("ttk::style", "lookup", "Treeview", "-font");
  if (path_font_.empty()) path_font_ = "TkDefaultFont";
  path_room_ = std::stoi(table_.call("column", "file", "-width")) - kCellPadding;
  done_ = 0;
  percent_.reset();
  summary_.reset();
  failure_.reset();
  show_write_button();

  // The earlier run's rows are removed before rows for the new paths are added; the hidden path
  // column holds each whole path.
  table_.call("delete", table_.call("children", ""));
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    table_.call("insert", "", "end", "-id", row_id(i), "-values",
                interp_.make_list({std::string(kCheckedMark), shown_path(paths_[i]), "", "", "", paths_[i]}));
  }
  path_.set_text("");
  rules_.call("delete", rules_.call("children", ""));
  // set_detail takes text and tag in pairs; an empty tag leaves the text unmarked.
  set_detail({std::string(kChooseARow), ""});
  show_status();
  // With no files no work starts; summary_ stays empty, so the write button stays disabled and the
  // status says there are no files.
  if (paths_.empty()) return;

  start_work(std::move(job), std::nullopt);
}

void PreviewWindow::start_work(PreviewJob job, std::optional<std::size_t> reread) {
  // The generation is captured for this work; events are posted to the toolkit's thread and
  // checked there against the current generation.
  const unsigned generation = ++generation_;
  // When one row is read again, rereading_ holds its index, so the work's file 0 maps onto that
  // row.
  rereading_ = reread;
  // Everything the run tells is posted to the toolkit's thread, tagged with the run it
  // belongs to: the events of an earlier run are dropped.
  work_.start(
      [this, generation, job = std::move(job)](tk::BackgroundWork::Channel& channel) {
        run_preview(job, channel.stop_flag(),
                    posted_to_toolkit(channel, [this, generation](RunEvent& event) {
                      if (generation == generation_) heard(event);
                    }));
      },
      [this] { on_work_finished(); });
}

void PreviewWindow::reread(std::size_t index, ReadChoice choice) {
  // Reading again needs a filled table and a job; the row's file is previewed alone with the other
  // read choice and the rules and options of the job.
  if (!open_ || filling() || !job_ || index >= paths_.size()) return;
  PreviewJob job{{paths_[index]}, job_->rules, job_->options};
  job.options.read_choice = choice;
  rows_.at(index).reset();
  // The row counts as not done until its FileFinished reaches on_row, which adds one again.
  --done_;
  table_.call("set", row_id(index), "outcome", kFileInProgress);
  show_status();
  // A chosen row shows the pending text while it is read again.
  if (table_.call("selection") == row_id(index)) show_file(index);
  start_work(std::move(job), index);
}

void PreviewWindow::heard(RunEvent& event) {
  std::visit(
      [this](auto& told) {
        using Told = std::decay_t<decltype(told)>;
        // A file previewed again is its row's.
        const auto row_of = [this](std::size_t index) { return rereading_.value_or(index); };
        // FileStarted and FileProgress only update the row's outcome and the status percent.
        if constexpr (std::is_same_v<Told, FileStarted>) {
          on_file_started(row_of(told.index));
        } else if constexpr (std::is_same_v<Told, FileProgress>) {
          on_file_progress(told.percent);
        } else if constexpr (std::is_same_v<Told, FileFinished>) {
          const std::size_t index = row_of(told.index);
          // With a row read again, its outcome replaces the one in the totals so that they count
          // it as it is read now.
          if (rereading_ && summary_ && index < summary_->files.size())
            summary_->files[index] = told.outcome;  // the totals count it as it is read now
          on_row(index,
                 preview_row(told.outcome, std::move(told.changes), std::move(told.opening)));
        } else if constexpr (std::is_same_v<Told, RunFinished>) {
          // The one-file summary of a row read again is not kept, so the totals stay those of the
          // whole list.
          if (!rereading_) summary_ = std::move(told.summary);
          show_status();
          show_write_button();
          // The counts are reported only for a run that was not stopped, with the rules the
          // preview ran.
          if (counted_ && !summary_->stopped) counted_(rules_run_, *summary_);
        } else if constexpr (std::is_same_v<Told, RunFailed>) {
          try {
            // The failure is rethrown so its description can be taken; its text then takes the
            // status's place.
            std::rethrow_exception(told.failure);
          } catch (const std::exception& e) {
            failure_ = preview_failure_text(e);
          }
          show_status();
        }
      },
      event);
}

void PreviewWindow::on_file_started(std::size_t index) {
  // The next file starts at no percent, so its progress shows only once it reports some.
  percent_.reset();
  table_.call("set", row_id(index), "outcome", kFileInProgress);
}

void PreviewWindow::on_file_progress(int percent) {
  percent_ = percent;
  show_status();
}

void PreviewWindow::on_row(std::size_t index, PreviewRow row) {
  // Only a read file gets a replacement count; other rows leave the column empty and are tagged
  // failed.
  const bool read = row.converted();
  const std::string count = read ? grouped_digits(row.replacements) : std::string();
  // Both fits run even when the first narrowed the path column, so each column is widened as far
  // as it needs.
  bool narrower = fit_count_column(table_, "replacements", count, "file");
  narrower = fit_count_column(table_, "encoding", row.encoding, "file") || narrower;
  // Every path is shortened again to the narrower path column, for rows still waiting too.
  if (narrower) {
    // The paths shown so far are shortened again to the narrower column.
    path_room_ = std::stoi(table_.call("column", "file", "-width")) - kCellPadding;
    for (std::size_t i = 0; i < paths_.size(); ++i)
      table_.call("set", row_id(i), "file", shown_path(paths_[i]));
  }
  // The row keeps its check as the user left it; the hidden last column holds the whole path.
  table_.call("item", row_id(index), "-values",
              interp_.make_list({std::string(checked_[index] ? kCheckedMark : kUncheckedMark),
                                 shown_path(row.path), row.encoding, count, row.outcome, row.path}),
              "-tags",
              !read         ? "failed"
              : row.doubted ? "doubted"
                            : "");
  rows_.at(index) = std::move(row);
  ++done_;
  percent_.reset();
  show_status();
  if (table_.call("selection") == row_id(index)) show_file(index);
}

std::optional<std::size_t> PreviewWindow::index_of(const std::string& item) const {
  // Stricter than show_row_menu: the digits must run to the name's end, so "file3x" or an empty
  // selection gives no index.
  if (!item.starts_with(kRowIdPrefix)) return std::nullopt;
  std::size_t index = 0;
  const char* digits = item.data() + kRowIdPrefix.size();
  const auto [end, error] = std::from_chars(digits, item.data() + item.size(), index);
  if (error != std::errc() || end != item.data() + item.size() || index >= paths_.size())
    return std::nullopt;
  return index;
}

void PreviewWindow::set_checked(std::size_t index, bool on) {
  // at() makes an index past the rows throw, not write beyond them.
  checked_.at(index) = on;
  table_.call("set", row_id(index), "write", on ? kCheckedMark : kUncheckedMark);
  show_write_button();
}

void PreviewWindow::toggle(const std::string& item) {
  if (const std::optional<std::size_t> index = index_of(item)) set_checked(*index, !checked_[*index]);
}

void PreviewWindow::toggle_all() {
  // When every file is on the heading turns them all off, otherwise it turns them all on; with no
  // rows nothing changes.
  const bool all_on = std::ranges::all_of(checked_, [](bool on) { return on; });
  for (std::size_t i = 0; i < checked_.size(); ++i) set_checked(i, !all_on);
}

std::vector<std::string> PreviewWindow::checked_paths() const {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    if (checked_[i]) paths.push_back(paths_[i]);
  }
  return paths;
}

// Once the table is filled, and while some file is on and no write is going on.
void PreviewWindow::show_write_button() {
  // summary_ is set by RunFinished, failure_ by RunFailed, and writing_ by set_writing from the
  // owner while its run goes on.
  const bool can_write = summary_ && !failure_ && !writing_ &&
                         std::ranges::any_of(checked_, [](bool on) { return on; });
  write_button_.configure("-state", can_write ? "normal" : "disabled");
}

void PreviewWindow::write_checked() {
  // The job is the one the preview ran, with its rules and options, narrowed to the checked paths;
  // nothing is handed over while no file is checked.
  if (!job_ || !summary_ || writing_) return;
  PreviewJob job = *job_;
  job.paths = checked_paths();
  if (job.paths.empty()) return;
  write_(std::move(job));
}

void PreviewWindow::set_writing(bool writing) {
  if (!open_) return;
  writing_ = writing;
  show_write_button();
}

void PreviewWindow::on_work_finished() {
  // Called when the background work ends; a job left in pending_ by run starts now, unless the
  // window has closed.
  if (!open_ || !pending_) return;
  PreviewJob job = std::move(*pending_);
  pending_.reset();
  start(std::move(job));
}

void PreviewWindow::close() {
  if (!open_) return;
  // on_destroyed runs first, so the <Destroy> binding fired by destroy finds open_ false and
  // returns.
  on_destroyed();
  interp_.call("destroy", kWindowPath);
}

// Reached from close or from the <Destroy> binding when the window goes away otherwise; the
// generation is raised so the work's late events are dropped, and the work is asked to stop.
void PreviewWindow::on_destroyed() {
  if (!open_) return;
  open_ = false;
  ++generation_;
  pending_.reset();
  work_.request_stop();
  rows_.clear();
}

void PreviewWindow::show_status() {
  // The status shows, in this order, a failure, no files, the totals of a finished run, or the
  // progress so far.
  if (failure_) {
    status_.set_text(*failure_);
  } else if (paths_.empty()) {
    status_.set_text(kNoFiles);
  } else if (summary_) {
    status_.set_text(preview_totals_text(*summary_));
  } else {
    // A percent of 0 or 100 is left out, so the status shows the plain count between files.
    const bool within_file = percent_ && *percent_ > 0 && *percent_ < 100;
    status_.set_text(
        preview_progress_text(done_, paths_.size(), within_file ? percent_ : std::nullopt));
  }
}

void PreviewWindow::show_selected() {
  if (const std::optional<std::size_t> index = index_of(table_.call("selection"))) show_file(*index);
}

// Shows the chosen file: its whole path, its count for each rule, and its changed lines, its
// outcome or the opening of its text.
void PreviewWindow::show_file(std::size_t index) {
  path_.set_text(std::string(kChosenFilePrefix) + paths_.at(index));
  rules_.call("delete", rules_.call("children", ""));
  const std::optional<PreviewRow>& row = rows_.at(index);
  // A row not yet finished shows the pending text, with the rule list left empty.
  if (!row) return set_detail({std::string(kPreviewPending), ""});
  // Rule counts are shown only for rules the row has counts for and the window has texts for.
  for (std::size_t i = 0; i < row->replacements_by_rule.size() && i < rule_texts_.size(); ++i) {
    const std::string count = grouped_digits(row->replacements_by_rule[i]);
    fit_count_column(rules_, "count", count, "rule");
    rules_.call("insert", "", "end", "-values", interp_.make_list({rule_texts_[i], count}));
  }
  if (!row->converted()) return set_detail({row->outcome, ""});
  // A row with no stretches but with more changes still goes on below, so it shows the note.
  if (row->changes.changes.empty() && !row->changes.more) {
    if (row->opening.empty()) return set_detail({std::string(kNoChangedLines), ""});
    return set_detail({std::string(kNoChangedLines) + "\n\n" + std::string(kOpeningHeading) + "\n",
                       "note", row->opening, ""});
  }
  std::vector<std::string> text_and_tags;
  for (const DetailRun& run : changed_lines_text(row->changes)) {
    text_and_tags.push_back(run.text);
    text_and_tags.push_back(tag_of(run.mark));
  }
  set_detail(text_and_tags);
}

void PreviewWindow::set_detail(const std::vector<std::string>& text_and_tags) {
  // The text area is kept disabled so it cannot be typed in; it is enabled only while its text is
  // replaced.
  detail_.call("configure", "-state", "normal");
  detail_.call("delete", "1.0", "end");
  std::vector<std::string> words = {detail_.path(), "insert", "end"};
  words.insert(words.end(), text_and_tags.begin(), text_and_tags.end());
  // One insert call takes every text and tag pair, so the whole detail goes in at once.
  interp_.call_words(words);
  detail_.call("configure", "-state", "disabled");
}

}  // namespace quillmere
