// A real main window for tests: temporary home and working folders, the desktop replaced
// by recording stand-ins, and the toolkit's dialogs and message boxes by Tcl procedures
// that record their arguments and give queued answers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/win_gui.h"
#include "support/temp_dir.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere::testing {

// One recorded dialog or message box: its command name and its options.
struct DialogCall {
  std::string command;
  std::map<std::string, std::string> options;
};

class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Builds the window (start-up runs here) once the files of a test are in place.
  void start_window();

  // Queues the answer the next call of a dialog command gives ("" is a cancel).
  void answer(const std::string& dialog_command, const std::string& value);
  std::vector<DialogCall> dialog_calls(const std::string& command);
  // The message boxes shown so far, as "icon|title|message" (icon: error or info).
  std::vector<std::string> message_boxes();

  // The interpreter, created on first use (so that a test can choose its display first).
  tk::Interpreter& interp();
  std::string tcl(const std::string& script) { return interp().eval(script); }

  // The widgets of the started window by their roles (widget(convert_button),
  // text_box(find_box), ...), as its widgets() give them; these read and drive them
  // through Tcl.
  using enum WidgetRole;
  const tk::Widget& widget(WidgetRole role) const { return window_->widgets().widget(role); }
  const tk::ListBox& list_box(WidgetRole role) const { return window_->widgets().list_box(role); }
  const tk::TreeView& tree_view(WidgetRole role) const {
    return window_->widgets().tree_view(role);
  }
  const tk::TextBox& text_box(WidgetRole role) const { return window_->widgets().text_box(role); }
  const tk::Label& label(WidgetRole role) const { return window_->widgets().label(role); }
  const tk::CheckButton& check_button(WidgetRole role) const {
    return window_->widgets().check_button(role);
  }
  void press(const tk::Widget& button) { button.call("invoke"); }
  // A list box's rows; a table's rows as "find -> replace" of its two text columns.
  std::vector<std::string> rows(const tk::Widget& list);
  std::vector<std::string> file_rows() { return rows(list_box(file_list)); }
  std::vector<std::string> rule_rows() { return rows(tree_view(rule_list)); }
  std::string status() { return label(status_label).call("cget", "-text"); }
  // Records every text the status label is given from now on, in order (status_texts()).
  void record_status_texts() {
    tcl("proc ::record_status {command args} {"
        " if {[lindex $command 1] eq {configure}} { lappend ::status_texts [lindex $command 3] } "
        "}");
    tcl("set ::status_texts {}");
    interp().call("trace", "add", "execution", label(status_label).path(), "enter",
                  "::record_status");
  }
  std::vector<std::string> status_texts() {
    return interp().list_elements(interp().get_var("::status_texts"));
  }
  void set_box(const tk::Widget& text_widget, const std::string& text);
  std::string box(const tk::Widget& text_widget);
  // Exactly that row selected, in a list box or a table.
  void select_row(const tk::Widget& list, int index);
  // Runs the event loop until it is idle.
  void settle() { tcl("update"); }
  // Runs the event loop until `done` holds, for at most `limit`; whether it came to hold.
  bool pump_until(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Presses Convert and runs the event loop until the run has finished and reported.
  void convert();

  std::string file(const std::string& name) const { return work_.file(name); }

  TempDir home_;
  TempDir work_;
  ScopedWorkingDir in_work_{work_.path()};
  std::unique_ptr<tk::Interpreter> interp_;
  std::unique_ptr<WinGUI> window_;

  // What reached the surroundings.
  std::vector<std::string> console_;
  std::vector<std::string> error_lines_;
  std::vector<std::string> background_errors_;
  std::vector<std::string> opened_;             // handed to the default handler
  std::optional<std::string> handler_failure_;  // when set, the default handler throws it
  bool handler_finds_no_program_ = false;       // the watched handler ends having failed
  // What the report window after the last run says, "" when there is none.
  std::string report_summary();
  std::string report_sections();
  int shortcut_calls_ = 0;
  std::optional<std::string> icon_file_;  // what the icon lookup finds
  UsagePage usage_page_{"https://example.org/usage", "https://example.org/usage"};

 private:
  std::string saved_home_;
};

}  // namespace quillmere::testing
