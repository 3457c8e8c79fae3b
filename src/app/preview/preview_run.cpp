// The preview's dry run: each file as a row, with its changed lines worked out right where
// the run hands over the texts.
#include "app/preview/preview_run.h"

#include <utility>

#include "app/preview/line_shortening.h"
#include "app/preview/preview_texts.h"
#include "engine/decoding.h"

namespace quillmere {
namespace {

class PreviewObserver : public RunObserver {
 public:
  explicit PreviewObserver(PreviewReceiver& receiver) : receiver_(receiver) {}

  void file_started(std::size_t index, const std::string&) override {
    last_percent_ = 0;
    changes_ = {};
    receiver_.file_started(index);
  }
  void file_progress(std::size_t index, double fraction) override {
    const int percent = static_cast<int>(fraction * 100);
    if (percent == last_percent_) return;
    last_percent_ = percent;
    receiver_.file_progress(index, percent);
  }
  bool wants_texts() const override { return true; }
  // The texts live during this call only: the changed lines are all that is kept.
  void file_texts(std::size_t, std::string_view before, std::string_view after) override {
    changes_ = changed_lines(before, after, kPreviewChangedLines);
    shorten_long_lines(changes_);
  }
  void file_finished(std::size_t index, const FileOutcome& outcome) override {
    PreviewRow row;
    row.path = outcome.path;
    row.result = outcome.result;
    if (outcome.encoding) row.encoding = read_encoding_label(*outcome.encoding);
    row.replacements = outcome.replacements();
    row.outcome = preview_outcome_text(outcome);
    row.replacements_by_rule = outcome.replacements_by_rule;
    row.changes = std::move(changes_);
    changes_ = {};
    receiver_.row_ready(index, std::move(row));
  }

 private:
  PreviewReceiver& receiver_;
  int last_percent_ = 0;
  LineChanges changes_;
};

}  // namespace

bool run_preview(const PreviewJob& job, const std::atomic<bool>& stop, PreviewReceiver& receiver) {
  ConversionOptions options = job.options;
  options.write_copies = false;
  options.stop = &stop;
  options.workers = 1;
  PreviewObserver observer(receiver);
  return !convert_files(job.paths, job.rules, options, observer).stopped;
}

}  // namespace quillmere
