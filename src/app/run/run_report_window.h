// The window "转换结果" that every run ends with: the report's summary, the button
// "打开输出文件夹", and below them, when there are any, the report's sections (the files
// that failed, by reason, under "以下 N 个文件转换失败:", and any sections added after them)
// in a scrolled read-only text; 复制 puts the whole report on the clipboard.
//
// Not modal: the main window goes on taking input. Its height follows its content up to
// what the screen holds, the rest scrolls. One at a time, named ".run_report".
#pragma once

#include <functional>
#include <string>

#include "messages/run_report.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

class RunReportWindow {
 public:
  // `open_folder` opens a folder with the desktop's handler and throws std::runtime_error
  // when it cannot; the window then says why in an error box.
  RunReportWindow(tk::Interpreter& interp, RunReport report,
                  std::function<void(const std::string& folder)> open_folder);
  ~RunReportWindow();
  RunReportWindow(const RunReportWindow&) = delete;
  RunReportWindow& operator=(const RunReportWindow&) = delete;

  bool is_open() const noexcept { return open_; }
  void close();

  const RunReport& report() const noexcept { return report_; }
  // The widgets, for those who drive the window.
  const tk::Widget& window() const noexcept { return window_; }
  const tk::Label& summary_label() const noexcept { return summary_; }
  const tk::Widget& open_folder_button() const noexcept { return open_button_; }
  // The sections' text (tag heading); a widget only when the report has sections.
  const tk::Widget& sections_text() const noexcept { return sections_; }
  const tk::Widget& copy_button() const noexcept { return copy_button_; }
  const tk::Widget& close_button() const noexcept { return close_button_; }

 private:
  void open_folder();
  void copy();
  void on_destroyed() noexcept { open_ = false; }

  tk::Interpreter& interp_;
  RunReport report_;
  std::function<void(const std::string& folder)> open_folder_;
  tk::Widget window_;
  tk::Label summary_;
  tk::Widget open_button_;
  tk::Widget sections_;
  tk::Widget copy_button_;
  tk::Widget close_button_;
  bool open_ = true;
};

}  // namespace quillmere
