// The run's controller: the Convert command on a thread of its own, its stop, and the
// close button during a run.
//
// While a run goes on the Convert button reads kStopRunText and stops it after the file in
// progress, and the buttons that would change the file list or the rules are off. The
// statuses, console lines and report are the Convert command's (convert_command.h), heard
// as the run's events posted to the toolkit's thread.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/run/convert_command.h"
#include "app/window/window_widgets.h"
#include "tk/background_work.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

class RunController {
 public:
  // Takes the window's Convert button and the buttons that are off during a run.
  RunController(tk::Interpreter& interp, const WindowWidgets& widgets, ConvertSurroundings with);
  RunController(const RunController&) = delete;
  RunController& operator=(const RunController&) = delete;

  // Starts a run of the file list with the rules and options as they stand; nothing when
  // one goes on.
  void start();
  // Starts a run of exactly these files with these rules and options (the preview's
  // "写出选中的文件"), the rules saved first as for start(); `after` runs once the run
  // has reported. False when a run goes on or the run was refused before it started.
  bool start_chosen(PreparedRun run, std::function<void()> after);
  // The run in progress stops after the files in progress; the status reads
  // kStoppingStatus until they are done.
  void stop();
  bool running() const noexcept { return conversion_.busy(); }
  // The window's close button: during a run it asks whether to stop, and closes once the
  // file in progress is done; otherwise it closes at once.
  void close_window();

 private:
  // The Convert button's text and the controls that are off while a run goes on.
  void show_run_controls(bool running);
  void run_ended();
  bool launch(std::optional<PreparedRun> prepared);

  tk::Interpreter& interp_;
  ConvertSurroundings with_;
  tk::Widget convert_button_;
  std::vector<tk::Widget> off_during_run_;
  std::optional<ConvertProgress> progress_;  // of the run in progress
  RuleSet run_rules_;                        // the rules of the run in progress
  bool close_after_run_ = false;
  std::function<void()> after_run_;  // of the run in progress
  // Last, so that a run still going on is stopped before anything else is taken down.
  tk::BackgroundWork conversion_{interp_};
};

}  // namespace quillmere
