// The Convert command: the conversion run with the window as its surroundings, and the
// report of the files that failed.
#include "app/conversion_report.h"
#include "app/win_gui.h"
#include "engine/conversion_run.h"
#include "tk/dialogs.h"

namespace quillmere {

void WinGUI::apply_rules() {
  RunCollaborators with;
  with.save_current_rules = [this] { rule_store_.save_current_rules(); };
  with.file_rows = [this] { return file_list().rows(); };
  with.set_status = [this](const std::string& text) {
    set_status(text);
    interp_.update_idletasks();
  };
  with.current_rules = [this] { return rule_store_.current_rules(); };
  with.pattern_flag = [this] { return pattern_check().is_on(); };
  with.console = surroundings_.console;
  with.error_box = [this](const std::string& title, const std::string& text) {
    tk::show_error_box(interp_, title, text);
  };
  // Only idle work between files (repainting), never user input: nothing can start
  // another command while the run holds the window.
  with.progress = [this](std::size_t done, std::size_t total) {
    set_status(progress_status(done, total));
    interp_.update_idletasks();
  };

  const RunSummary summary = quillmere::apply_rules(with);
  if (!summary.started || summary.aborted) return;
  set_status(finished_status(summary));
  if (const std::optional<std::string> report = failed_files_report(summary)) {
    tk::show_error_box(interp_, "错误", *report);
  }
}

}  // namespace quillmere
