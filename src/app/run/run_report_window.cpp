// The window "转换结果": its widgets, the folder button and the copy to the clipboard.
#include "app/run/run_report_window.h"

#include <exception>
#include <utility>

#include "app/window/widget_kinds.h"
#include "messages/run_texts.h"
#include "tk/dialogs.h"

namespace quillmere {
namespace {

// The Tk path of the window, which kLayoutScript, kSectionsScript and kShowScript also spell out,
// so changing it means changing them too. Tk refuses a second toplevel with the same path, so only
// one report window can exist at a time.
constexpr const char* kWindowPath = ".run_report";

// The window's frame; the texts, the sections and the commands come from the window.
// The sections' text gets as many lines as it has, up to what leaves the screen room for
// the rest of the window.
constexpr const char* kLayoutScript = R"tcl(
toplevel .run_report
wm withdraw .run_report
wm transient .run_report .
wm resizable .run_report 1 1
ttk::frame .run_report.body -padding 10
ttk::label .run_report.body.summary -justify left -anchor w
pack .run_report.body.summary -side top -fill x
ttk::frame .run_report.body.buttons
ttk::button .run_report.body.buttons.close -command ::quillmere::command::run_report_close
ttk::button .run_report.body.buttons.open -command ::quillmere::command::run_report_open
ttk::button .run_report.body.buttons.copy -command ::quillmere::command::run_report_copy
pack .run_report.body.buttons.close -side right
pack .run_report.body.buttons.copy -side right -padx {0 6}
pack .run_report.body.buttons.open -side left
pack .run_report.body.buttons -side bottom -fill x -pady {10 0}
pack .run_report.body -fill both -expand 1
wm protocol .run_report WM_DELETE_WINDOW ::quillmere::command::run_report_close
bind .run_report <Destroy> {if {"%W" eq ".run_report"} ::quillmere::command::run_report_destroyed}
bind .run_report <Escape> ::quillmere::command::run_report_close
)tcl";

// Evaluated only for a report with sections, after the font QuillmereReportHeadingFont exists,
// since the heading tag names it. Both of its widgets are packed -side top after the summary, so
// they sit under it, while the buttons, packed -side bottom earlier, stay at the foot.
constexpr const char* kSectionsScript = R"tcl(
ttk::frame .run_report.body.sections
text .run_report.body.sections.text -wrap none -width 72 -font TkDefaultFont \
    -yscrollcommand {.run_report.body.sections.y set} \
    -xscrollcommand {.run_report.body.sections.x set}
ttk::scrollbar .run_report.body.sections.y -orient vertical \
    -command {.run_report.body.sections.text yview}
ttk::scrollbar .run_report.body.sections.x -orient horizontal \
    -command {.run_report.body.sections.text xview}
.run_report.body.sections.text tag configure heading -font QuillmereReportHeadingFont \
    -spacing1 4 -foreground #b71c1c
grid .run_report.body.sections.text .run_report.body.sections.y -sticky nsew
grid .run_report.body.sections.x -sticky ew
grid rowconfigure .run_report.body.sections 0 -weight 1
grid columnconfigure .run_report.body.sections 0 -weight 1
ttk::label .run_report.body.failed -anchor w
pack .run_report.body.failed -side top -fill x -pady {10 4}
pack .run_report.body.sections -side top -fill both -expand 1
)tcl";

// Lines of the sections' text that leave room on the screen for the summary, the
// buttons and the window's frame.
constexpr const char* kFitScript = R"tcl(
set line [font metrics TkDefaultFont -linespace]
set room [expr {max(4, ([winfo screenheight .] - 260 - 20 * $line) / $line)}]
.run_report.body.sections.text configure -height [expr {min($room, max(4, %LINES% + 1))}]
unset line room
)tcl";

// update idletasks makes reqwidth and reqheight reflect the finished layout while the window is
// still withdrawn. The window is centred over the main window, with x and y at least 0, and y also
// at most 40 pixels short of the screen's bottom edge. Example: main window at rooty 100, height
// 600, report height 400, screen height 768: y = min(100 + 100, 768 - 400 - 40) = min(200, 328) =
// 200.
constexpr const char* kShowScript = R"tcl(
update idletasks
set width [winfo reqwidth .run_report]
set height [winfo reqheight .run_report]
set x [expr {max(0, [winfo rootx .] + ([winfo width .] - $width) / 2)}]
set y [expr {max(0, min([winfo rooty .] + ([winfo height .] - $height) / 2,
                       [winfo screenheight .] - $height - 40))}]
wm geometry .run_report +$x+$y
unset width height x y
wm deiconify .run_report
)tcl";

// Puts '\n' between lines but not after the last one; an empty vector gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

// The four actions are bound before the layout script that names them is evaluated. Each lambda
// captures this, which is one reason copying is deleted.
RunReportWindow::RunReportWindow(tk::Interpreter& interp, RunReport report,
                                 std::function<void(const std::string& folder)> open_folder)
    : interp_(interp), report_(std::move(report)), open_folder_(std::move(open_folder)) {
  tk::bind_action(interp_, command_name("run_report_close"), [this] { close(); });
  // this-> is needed because the constructor's parameter open_folder hides the member function of
  // the same name inside this lambda.
  tk::bind_action(interp_, command_name("run_report_open"), [this] { this->open_folder(); });
  tk::bind_action(interp_, command_name("run_report_copy"), [this] { copy(); });
  tk::bind_action(interp_, command_name("run_report_destroyed"), [this] { on_destroyed(); });
  interp_.eval(kLayoutScript);
  const std::string top = kWindowPath;
  window_ = tk::Widget(interp_, top);
  interp_.call("wm", "title", top, kRunReportTitle);
  summary_ = tk::Label(tk::Widget(interp_, top + ".body.summary"));
  summary_.set_text(joined(report_.summary));
  open_button_ = tk::Widget(interp_, top + ".body.buttons.open");
  open_button_.configure("-text", kOpenOutputFolderText);
  // With no folder to open the button is disabled, and open_folder() also returns early in that
  // case.
  if (!report_.folder_to_open) open_button_.configure("-state", "disabled");
  copy_button_ = tk::Widget(interp_, top + ".body.buttons.copy");
  copy_button_.configure("-text", kCopyReportText);
  close_button_ = tk::Widget(interp_, top + ".body.buttons.close");
  close_button_.configure("-text", kCloseReportText);

  // Without sections nothing below this point is built, and sections_ stays a default tk::Widget.
  if (!report_.sections.empty()) {
    // font create fails on a name that already exists, so the font is created only if an earlier
    // window has not made it already, and later windows reuse it.
    interp_.eval(
        "if {[lsearch [font names] QuillmereReportHeadingFont] < 0} {\n"
        "  font create QuillmereReportHeadingFont {*}[font actual TkDefaultFont] -weight bold\n"
        "}");
    interp_.eval(kSectionsScript);
    std::size_t lines = 0;
    sections_ = tk::Widget(interp_, top + ".body.sections.text");
    for (const ReportSection& section : report_.sections) {
      // Each section counts its lines plus one line for its heading. Example: sections with 3 and
      // 1 lines give 4 + 2 = 6.
      lines += section.lines.size() + 1;
      sections_.call("insert", "end", section.heading + "\n", "heading");
      for (const std::string& line : section.lines) sections_.call("insert", "end", "    " + line + "\n");
    }
    sections_.call("delete", "end-1c");  // the last line's break
    // This comes after every insert and delete, because a disabled Tk text widget ignores both.
    sections_.configure("-state", "disabled");
    // With no failed files the label keeps no text but stays packed.
    if (report_.failed > 0) {
      interp_.call(top + ".body.failed", "configure", "-text", failed_files_heading(report_.failed));
    }
    // %LINES% (7 characters) is replaced with the line count. Example: linespace 16, screen height
    // 1080, 6 lines: room = max(4, (1080 - 260 - 320) / 16) = 31, so the height is min(31, max(4,
    // 7)) = 7 lines.
    std::string fit = kFitScript;
    fit.replace(fit.find("%LINES%"), 7, std::to_string(lines));
    interp_.eval(fit);
  }
  // Shown only after every widget has its text, so the measured size includes the sections.
  interp_.eval(kShowScript);
  interp_.call("focus", close_button_.path());
}

// open_ is already false when Tk destroyed the window first, through on_destroyed, so destroy is
// not sent twice. Errors are swallowed here because a destructor must not throw.
RunReportWindow::~RunReportWindow() {
  if (!open_) return;
  open_ = false;
  try {
    interp_.call("destroy", kWindowPath);
  } catch (const std::exception&) {
    // The toolkit is going away with the window in it.
  }
}

// Unlike in the destructor, an error from destroy reaches the caller. The <Destroy> binding then
// calls on_destroyed, which finds open_ already false.
void RunReportWindow::close() {
  if (!open_) return;
  open_ = false;
  interp_.call("destroy", kWindowPath);
}

// Only std::exception failures are caught; each one becomes an error box naming the folder and the
// failure's what().
void RunReportWindow::open_folder() {
  if (!report_.folder_to_open) return;
  try {
    open_folder_(*report_.folder_to_open);
  } catch (const std::exception& failure) {
    tk::show_error_box(interp_, std::string(kRunErrorTitle),
                       open_output_folder_failure_text(*report_.folder_to_open, failure.what()));
  }
}

// The clipboard is cleared first so it holds only the report. "--" keeps a report text that starts
// with '-' from being read as an option.
void RunReportWindow::copy() {
  interp_.call("clipboard", "clear", "-displayof", kWindowPath);
  interp_.call("clipboard", "append", "-displayof", kWindowPath, "--", report_text(report_));
}

}  // namespace quillmere
