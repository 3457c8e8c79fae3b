// "预览替换": the preview window over the file list with the rules and mode as they stand.
#include "app/preview/preview_window.h"
#include "app/window/widget_kinds.h"
#include "app/window/win_gui.h"
#include "messages/run_texts.h"
#include "tk/dialogs.h"

namespace quillmere {

void WinGUI::bind_preview_key() {
  // Bound on the main window, F5 reaches it whichever of its widgets has the focus.
  interp_.call("bind", ".", "<F5>",
               tk::bind_action(interp_, command_name("preview_key"), [this] { open_preview(); }));
}

void WinGUI::open_preview() {
  // As for the Convert button: copies beside their sources, or in a chosen folder.
  if (!copies_have_a_place()) return;
  // Reading the rules shows an error box for each bad row, and saves nothing.
  PreviewJob job{files_->rows(), rule_store_.current_rules(), conversion_options()};
  // The preview converts with one converter: its pattern rules must fit once compiled.
  job.options.workers = 1;
  std::size_t needed = 0;
  if (converters_within_pattern_memory(job.rules, job.options, kPatternMemoryLimit, &needed) == 0) {
    tk::show_error_box(interp_, std::string(kRunErrorTitle),
                       too_many_patterns_box_text(job.rules.size(), needed));
    return;
  }
  if (preview_ && preview_->is_open()) {
    preview_->raise();
  } else {
    preview_.reset();  // a closed one: its work has been asked to stop
    preview_ = std::make_unique<PreviewWindow>(
        interp_, [this] { open_preview(); },
        [this](PreviewJob checked) { write_from_preview(std::move(checked)); });
    preview_->on_counted([this](const RuleSet& rules, const RunSummary& summary) {
      rule_commands_.show_counts(rules, summary);
    });
  }
  preview_->run(std::move(job));
}

// The checked files with the rules and options the preview used, read again and written as
// the Convert button writes them (the rules saved first, the same checks of the copies'
// places, the statuses and the report); the preview closes once the run is done.
void WinGUI::write_from_preview(PreviewJob job) {
  if (run_->running() || files_->scanning()) return;
  if (job.options.output_folder && !output_folder_usable(*job.options.output_folder)) return;
  job.options.workers = ConversionOptions::workers_for_many_files();
  const bool started =
      run_->start_chosen(PreparedRun{std::move(job.paths), std::move(job.rules), job.options},
                         [this] {
                           if (preview_) preview_->close();
                         });
  if (started && preview_) preview_->set_writing(true);
}

}  // namespace quillmere
