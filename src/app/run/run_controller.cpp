// The run's controller: the Convert command with the window's controls, on a thread of
// its own.
#include "app/run/run_controller.h"

#include <utility>

#include "app/run/posted_run_events.h"
#include "messages/run_texts.h"
#include "tk/dialogs.h"

namespace quillmere {
namespace {

// The controls that would change the file list or the rules.
constexpr WidgetRole kOffDuringRun[] = {
    WidgetRole::import_files_button, WidgetRole::clear_files_button,
    WidgetRole::import_rules_button, WidgetRole::add_rule_button,
    WidgetRole::clear_rules_button,
};

}  // namespace

// The widgets are looked up once here and kept, so show_run_controls never needs to look them up
// again.
RunController::RunController(tk::Interpreter& interp, const WindowWidgets& widgets,
                             ConvertSurroundings with)
    : interp_(interp),
      with_(std::move(with)),
      convert_button_(widgets.widget(WidgetRole::convert_button)) {
  for (const WidgetRole role : kOffDuringRun) off_during_run_.push_back(widgets.widget(role));
}

void RunController::show_run_controls(bool running) {
  convert_button_.configure("-text",
                            running ? kStopRunText : widget_row(WidgetRole::convert_button).text);
  for (const tk::Widget& off : off_during_run_) {
    off.configure("-state", running ? "disabled" : "normal");
  }
}

void RunController::start() {
  if (running()) return;
  launch(prepare_convert_command(with_));
}

bool RunController::start_chosen(PreparedRun run, std::function<void()> after) {
  if (running()) return false;
  // after_run_ is set only when the run actually launched, so a refused run never calls `after`.
  if (!launch(prepare_chosen_run(with_, std::move(run)))) return false;
  after_run_ = std::move(after);
  return true;
}

bool RunController::launch(std::optional<PreparedRun> prepared) {
  if (!prepared) return false;
  show_run_controls(true);
  // progress_ must exist before the work starts, because posted events call progress_->heard on
  // the toolkit's thread. The rules are copied here because `run` is moved into the work.
  progress_.emplace(with_, prepared->paths.size(), prepared->options.output_folder);
  run_rules_ = prepared->rules;
  conversion_.start(
      [this, run = std::move(*prepared)](tk::BackgroundWork::Channel& channel) mutable {
        // Everything the run tells is heard on the toolkit's thread.
        RunEventObserver observer(
            posted_to_toolkit(channel, [this](RunEvent& event) { progress_->heard(event); }));
        run.options.stop = &channel.stop_flag();
        observer.convert(run.paths, run.rules, run.options);
      },
      [this] { run_ended(); });
  return true;
}

void RunController::stop() {
  // A second stop is ignored, so stopping() sets kStoppingStatus only once per run.
  if (!running() || conversion_.stop_requested()) return;
  conversion_.request_stop();
  if (progress_) progress_->stopping();
}

void RunController::run_ended() {
  show_run_controls(false);
  // progress_ is emptied before anything is reported. On the close-after-run path the window is
  // destroyed without finish(), `counted` or `after`.
  std::optional<ConvertProgress> progress = std::move(progress_);
  progress_.reset();
  if (close_after_run_) {
    interp_.eval("destroy .");
    return;
  }
  std::optional<RunSummary> summary;
  if (progress) summary = progress->finish();
  // `counted` is optional and is called only for runs that were not stopped.
  if (summary && !summary->stopped && with_.counted) with_.counted(run_rules_, *summary);
  // std::exchange clears after_run_ before calling it, so each `after` runs at most once.
  if (std::function<void()> after = std::exchange(after_run_, {})) after();
}

void RunController::close_window() {
  if (!running()) {
    interp_.eval("destroy .");
    return;
  }
  // Pressing close again while already waiting for the run to stop asks nothing more.
  if (close_after_run_) return;
  if (tk::ask_yes_no(interp_, std::string(kStopRunText), std::string(kStopAndCloseQuestion))) {
    close_after_run_ = true;
    stop();
  }
}

}  // namespace quillmere
