// The Convert button: the Convert command with the window as its surroundings.
#include <memory>

#include "app/run/convert_command.h"
#include "app/window/widget_table.h"
#include "app/window/win_gui.h"
#include "messages/run_lines.h"
#include "tk/dialogs.h"

namespace quillmere {

ConversionOptions WinGUI::conversion_options() const {
  ConversionOptions options;
  options.mode = search_mode();
  // Many small files go through several converters at once, as in the batch tool; the
  // console lines, the status and the report are the same as one after the other.
  options.workers = ConversionOptions::workers_for_many_files();
  if (!beside_sources_check().is_on()) options.output_folder = output_path_;
  return options;
}

namespace {

// The controls that would change the file list or the rules.
constexpr WidgetRole kOffDuringRun[] = {
    WidgetRole::import_files_button, WidgetRole::clear_files_button,
    WidgetRole::import_rules_button, WidgetRole::add_rule_button,
    WidgetRole::clear_rules_button,
};

// What the run on its own thread has to say, handed to the toolkit's thread.
class PostedSurroundings {
 public:
  PostedSurroundings(tk::BackgroundWork::Channel& channel, const ConvertSurroundings& window)
      : channel_(channel), window_(window) {
    with_.set_status = [this](const std::string& text) {
      channel_.post([set = window_.set_status, text] { set(text); });
    };
    with_.console = [this](const std::string& line) {
      channel_.post([console = window_.console, line] { console(line); });
    };
  }
  const ConvertSurroundings& with() const { return with_; }

 private:
  tk::BackgroundWork::Channel& channel_;
  const ConvertSurroundings& window_;
  ConvertSurroundings with_;
};

struct RunResult {
  std::optional<RunSummary> summary;
  std::string failure;  // when the run could not go on
};

}  // namespace

ConvertSurroundings WinGUI::convert_surroundings() {
  ConvertSurroundings with;
  with.save_current_rules = [this] { rule_store_.save_current_rules_before_run(); };
  with.file_rows = [this] { return file_list().rows(); };
  with.set_status = [this](const std::string& text) { set_status(text); };
  with.current_rules = [this] { return rule_store_.current_rules(); };
  with.options = [this] { return conversion_options(); };
  with.console = surroundings_.console;
  with.error_box = [this](const std::string& title, const std::string& text) {
    tk::show_error_box(interp_, title, text);
  };
  return with;
}

void WinGUI::show_run_controls(bool running) {
  const WidgetRow& convert = widget_row(WidgetRole::convert_button);
  convert_button().configure("-text", running ? "停止转换" : convert.text);
  for (const WidgetRole role : kOffDuringRun) {
    tk::Widget(interp_, std::string(".").append(widget_row(role).id))
        .configure("-state", running ? "disabled" : "normal");
  }
}

bool WinGUI::copies_have_a_place() {
  // Copies go into the chosen folder once "输出到源文件所在" is off; without one there is
  // nowhere to put them.
  if (beside_sources_check().is_on() || output_path_) return true;
  tk::show_error_box(interp_, "错误", "请先用“输出文件路径”选择输出文件夹，或勾选“输出到源文件所在”");
  return false;
}

void WinGUI::apply_rules() {
  // While a folder is walked the button reads "停止扫描".
  if (scanning_folder()) {
    folder_walk_.request_stop();
    return;
  }
  if (conversion_.busy()) {
    conversion_.request_stop();
    return;
  }
  if (!copies_have_a_place()) return;
  const auto with = std::make_shared<ConvertSurroundings>(convert_surroundings());
  std::optional<PreparedRun> prepared = prepare_convert_command(*with);
  if (!prepared) return;
  show_run_controls(true);
  const std::size_t total = prepared->paths.size();
  auto result = std::make_shared<RunResult>();
  conversion_.start(
      [run = std::move(*prepared), with, result](tk::BackgroundWork::Channel& channel) mutable {
        PostedSurroundings posted(channel, *with);
        ConvertProgress observer(posted.with());
        observer.set_total(run.paths.size());
        run.options.stop = &channel.stop_flag();
        try {
          result->summary = convert_files(run.paths, run.rules, run.options, observer);
        } catch (const std::exception& e) {
          result->failure = run_failure_text(e);
        }
      },
      [this, with, result, total] {
        show_run_controls(false);
        if (close_after_run_) {
          interp_.eval("destroy .");
          return;
        }
        if (result->summary) {
          finish_convert_command(*with, *result->summary, total);
        } else {
          report_convert_failure(*with, result->failure);
        }
      });
}

void WinGUI::close_window() {
  if (!conversion_.busy()) {
    interp_.eval("destroy .");
    return;
  }
  if (close_after_run_) return;
  if (tk::ask_yes_no(interp_, "停止转换", "转换还在进行。要在当前文件完成后停止转换并关闭窗口吗？")) {
    close_after_run_ = true;
    conversion_.request_stop();
  }
}

}  // namespace quillmere
