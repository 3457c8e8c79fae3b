// The walk of a dropped or chosen folder on a thread of its own: the count in the status,
// the stop, and the question past kFilesBeforeAsking files.
#include <chrono>
#include <limits>

#include "app/file_list/file_list_controller.h"
#include "messages/file_list_texts.h"
#include "tk/dialogs.h"

namespace quillmere {
namespace {

// How often the status shows the count while a walk goes on: often enough to be seen
// moving, seldom enough that a walk of many small folders is not held up by its posts.
constexpr std::chrono::milliseconds kCountInterval{100};

}  // namespace

void FileListController::show_scan_controls(bool scanning) {
  convert_button_.configure("-text",
                            scanning ? kStopScanText : widget_row(WidgetRole::convert_button).text);
  for (const tk::Widget* off : {&import_button_, &clear_button_}) {
    off->configure("-state", scanning ? "disabled" : "normal");
  }
}

void FileListController::scan_folders(std::vector<std::string> paths,
                                      std::function<void(const FolderScan&)> finish) {
  scan_ = std::make_shared<FolderScan>(std::move(paths), window_.name_filter());
  scan_finish_ = std::move(finish);
  show_scan_controls(true);
  set_status(scanning_status(0));
  walk_on(kFilesBeforeAsking);
}

void FileListController::walk_on(std::size_t limit) {
  auto step = std::make_shared<FolderScan::Step>(FolderScan::Step::stopped);
  folder_walk_.start(
      [this, scan = scan_, limit, step](tk::BackgroundWork::Channel& channel) {
        auto shown_at = std::chrono::steady_clock::now();
        *step = scan->walk(limit, channel.stop_flag(), [&](std::size_t found) {
          const auto now = std::chrono::steady_clock::now();
          if (now - shown_at < kCountInterval) return;
          shown_at = now;
          channel.post([this, found] { set_status(scanning_status(found)); });
        });
      },
      [this, step] { after_walk(*step); });
}

void FileListController::after_walk(FolderScan::Step step) {
  switch (step) {
    case FolderScan::Step::done: {
      const std::shared_ptr<FolderScan> scan = scan_;
      const std::function<void(const FolderScan&)> finish = std::move(scan_finish_);
      end_scan();
      finish(*scan);
      return;
    }
    case FolderScan::Step::stopped:
      end_scan();
      set_status(std::string(kScanStoppedStatus));
      return;
    case FolderScan::Step::past_limit: {
      set_status(scanning_status(scan_->files_found()));
      const bool all = tk::ask_yes_no(interp_, std::string(kManyFilesTitle),
                                      past_limit_question(kFilesBeforeAsking));
      // The window may have been closed while the box was up.
      if (interp_.eval("winfo exists .") != "1") return;
      if (all) return walk_on(std::numeric_limits<std::size_t>::max());
      end_scan();
      set_status(none_added_status(kFilesBeforeAsking));
      return;
    }
  }
}

void FileListController::end_scan() {
  scan_.reset();
  scan_finish_ = nullptr;
  show_scan_controls(false);
}

}  // namespace quillmere
