// A real main window for tests, with recording stand-ins.
#include "window_fixture.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace quillmere::testing {
namespace {

// These procedures stand in for the file dialogs and tk_messageBox. Each call is appended to
// ::stand_in::calls as a {command arguments} pair, and the first answer queued for that command is
// removed and returned. With nothing queued, a file dialog returns "" and the message box returns
// ok.
constexpr const char* kStandIns = R"tcl(
namespace eval ::stand_in {
  variable calls {}
  variable answers
  array set answers {}
}
proc ::stand_in::record {command arguments} {
  lappend ::stand_in::calls [list $command $arguments]
  if {[info exists ::stand_in::answers($command)] && [llength $::stand_in::answers($command)]} {
    set answer [lindex $::stand_in::answers($command) 0]
    set ::stand_in::answers($command) [lrange $::stand_in::answers($command) 1 end]
    return $answer
  }
  return ""
}
foreach dialog {tk_getOpenFile tk_getSaveFile tk_chooseDirectory} {
  proc ::$dialog args "::stand_in::record $dialog \$args"
}
proc ::tk_messageBox args {
  set answer [::stand_in::record tk_messageBox $args]
  if {$answer eq ""} { return ok }
  return $answer
}
)tcl";

}  // namespace

// HOME points at the temporary home_ before any window code runs. The destructor restores the
// earlier value, and a HOME that was unset comes back as an empty string.
WindowTest::WindowTest() {
  if (const char* home = std::getenv("HOME")) saved_home_ = home;
  setenv("HOME", home_.path().c_str(), 1);
}

tk::Interpreter& WindowTest::interp() {
  if (!interp_) {
    interp_ = std::make_unique<tk::Interpreter>("window_test");
    interp_->report_background_errors_to(
        [this](const std::string& report) { background_errors_.push_back(report); });
    interp_->eval(kStandIns);
  }
  return *interp_;
}

// The window is destroyed before the interpreter it was built on.
WindowTest::~WindowTest() {
  window_.reset();
  interp_.reset();
  setenv("HOME", saved_home_.c_str(), 1);
}

// Each desktop hook records into a member that tests inspect. Both open hooks throw
// handler_failure_ when it is set, and open_and_watch returns false when handler_finds_no_program_
// is set.
void WindowTest::start_window() {
  Surroundings surroundings;
  surroundings.desktop.create_shortcut = [this](const ConsoleLine& console) {
    ++shortcut_calls_;
    console("快捷方式创建成功");
  };
  surroundings.desktop.locate_icon_file = [this] { return icon_file_; };
  surroundings.desktop.usage_page = [this] { return usage_page_; };
  surroundings.desktop.open_with_default_handler = [this](const std::string& target) {
    if (handler_failure_) throw std::runtime_error(*handler_failure_);
    opened_.push_back(target);
  };
  surroundings.desktop.open_and_watch = [this](const std::string& target) {
    if (handler_failure_) throw std::runtime_error(*handler_failure_);
    opened_.push_back(target);
    return !handler_finds_no_program_;
  };
  surroundings.console = [this](const std::string& line) { console_.push_back(line); };
  surroundings.error_line = [this](const std::string& line) { error_lines_.push_back(line); };
  window_ = std::make_unique<WinGUI>(interp(), std::move(surroundings));
  settle();
}

void WindowTest::convert() {
  press(widget(convert_button));
  // If the run is still going after the default 10 s, this check fails. settle then lets the
  // reporting that the run queued finish.
  EXPECT_TRUE(pump_until([this] { return !window_->conversion_running(); }));
  settle();
}

std::string WindowTest::report_summary() {
  const RunReportWindow* report = window_->report();
  if (report == nullptr || !report->is_open()) return {};
  return report->summary_label().cget("-text");
}

std::string WindowTest::report_sections() {
  const RunReportWindow* report = window_->report();
  if (report == nullptr || !report->is_open() || report->report().sections.empty()) return {};
  return report->sections_text().call("get", "1.0", "end-1c");
}

void WindowTest::answer(const std::string& dialog_command, const std::string& value) {
  // lappend creates the array element if it is missing, so answers for one command queue up in the
  // order given.
  interp().call("lappend", "::stand_in::answers(" + dialog_command + ")", value);
}

// Each recorded argument list is read as option/value pairs. For example, "-title 提示 -message hi"
// gives {-title: 提示, -message: hi}, and a trailing word without a partner is dropped.
std::vector<DialogCall> WindowTest::dialog_calls(const std::string& command) {
  std::vector<DialogCall> calls;
  for (const std::string& call : interp().list_elements(interp().get_var("::stand_in::calls"))) {
    const std::vector<std::string> parts = interp().list_elements(call);
    if (parts.at(0) != command) continue;
    DialogCall recorded{parts[0], {}};
    const std::vector<std::string> options = interp().list_elements(parts.at(1));
    for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
      recorded.options[options[i]] = options[i + 1];
    }
    calls.push_back(std::move(recorded));
  }
  return calls;
}

std::vector<std::string> WindowTest::message_boxes() {
  std::vector<std::string> boxes;
  // at throws if a box was shown without -icon, -title or -message.
  for (const DialogCall& call : dialog_calls("tk_messageBox")) {
    boxes.push_back(call.options.at("-icon") + "|" + call.options.at("-title") + "|" +
                    call.options.at("-message"));
  }
  return boxes;
}

// A Treeview row is read through its -values. Columns 1 and 2 hold the find and replace texts, and
// column 0 is skipped.
std::vector<std::string> WindowTest::rows(const tk::Widget& list) {
  if (interp().call("winfo", "class", list.path()) != "Treeview") {
    return interp().list_elements(list.call("get", "0", "end"));
  }
  std::vector<std::string> shown;
  for (const std::string& item : interp().list_elements(list.call("children", ""))) {
    const std::vector<std::string> values =
        interp().list_elements(list.call("item", item, "-values"));
    shown.push_back(values.at(1) + " -> " + values.at(2));
  }
  return shown;
}

void WindowTest::set_box(const tk::Widget& text_widget, const std::string& text) {
  text_widget.call("delete", "1.0", "end");
  text_widget.call("insert", "1.0", text);
}

std::string WindowTest::box(const tk::Widget& text_widget) {
  return text_widget.call("get", "1.0", "end-1c");
}

// done is checked before each update, so a condition that already holds returns without running
// the loop. The 2 ms sleep keeps the wait from spinning while a background thread works.
bool WindowTest::pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    tcl("update");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Treeview rows are addressed by the item id that item_of gives for the index, and selection set
// replaces the whole selection there. A list box's set adds to its selection, so the selection is
// cleared first.
void WindowTest::select_row(const tk::Widget& list, int index) {
  if (interp().call("winfo", "class", list.path()) == "Treeview") {
    list.call("selection", "set", tk::TreeView::item_of(static_cast<std::size_t>(index)));
    return;
  }
  list.call("selection", "clear", "0", "end");
  list.call("selection", "set", std::to_string(index));
}

}  // namespace quillmere::testing
