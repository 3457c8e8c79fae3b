// The report the window shows after every run: a short summary (what was converted, what
// stayed as it was, what failed, the replacements, where the copies went) and the files
// that need a look, grouped under their reasons.
//
// The report is a list of sections so that other results add their own (files whose
// encoding is in doubt, say): run_report fills the summary and the failures' sections,
// and a caller may append more before the window shows it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_run.h"

namespace quillmere {

// One reason, said once, and the files it holds: a line per file, its path and what only
// that file has ("a.txt（aOK.txt）").
struct ReportSection {
  std::string heading;
  std::vector<std::string> lines;
};

struct RunReport {
  std::vector<std::string> summary;  // a few short lines
  // What "打开输出文件夹" opens: the output folder when the run had one, else the folder
  // of the first copy written; nothing when there is neither.
  std::optional<std::string> folder_to_open;
  std::vector<ReportSection> sections;
  // How many of the sections' lines are files that failed (the first sections); sections
  // added after them are about files that were converted.
  std::size_t failed = 0;
};

// The window's texts.
inline constexpr std::string_view kRunReportTitle = "转换结果";
inline constexpr std::string_view kOpenOutputFolderText = "打开输出文件夹";
inline constexpr std::string_view kCopyReportText = "复制";
inline constexpr std::string_view kCloseReportText = "关闭";
// "打开输出文件夹" could not open the folder: "无法打开输出文件夹 /out: 原因".
std::string open_output_folder_failure_text(std::string_view folder, std::string_view reason);
// Above the sections when there are failed files among them.
std::string failed_files_heading(std::size_t failed);

// The report of a run of `total` files whose copies went into `output_folder` (nothing:
// beside their sources). Summary lines:
//   "已停止，完成 3/10"                       (only for a stopped run)
//   "已转换 5 个文件：有替换 3 个，无变化 2 个"
//   "失败 2 个文件"                           (only when some failed)
//   "共替换 37 处"
//   "副本位置: /out" or "副本位置: 源文件所在文件夹（第一个: /a）"
// then one section for each reason a file failed for, in the order the reasons first
// came: "文件不存在", "无法创建: 没有访问权限", a rule's own description, …
RunReport run_report(const RunSummary& summary, std::size_t total,
                     const std::optional<std::string>& output_folder);

// The whole report as plain text, for the clipboard: the summary lines, and for each
// section an empty line, its heading and its lines indented by four spaces.
std::string report_text(const RunReport& report);

}  // namespace quillmere
