// What the window says about a conversion run: its statuses while it goes on and after
// it, the Convert button's text during it (the report after it is run_report.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_run.h"
#include "messages/run_report.h"

namespace quillmere {

inline constexpr const char* kRuleFileIndent = "    ";

// The Convert button while a run goes on (a press stops it after the file in progress);
// also the title of the question the close button asks meanwhile.
inline constexpr std::string_view kStopRunText = "停止转换";
// The close button's question while a run goes on.
inline constexpr std::string_view kStopAndCloseQuestion =
    "转换还在进行。要在当前文件完成后停止转换并关闭窗口吗？";
// Convert with the box "输出到源文件所在" off and no output folder chosen.
inline constexpr std::string_view kNoPlaceForCopies =
    "请先用“输出文件路径”选择输出文件夹，或勾选“输出到源文件所在”";
// The title of the run's error boxes.
inline constexpr std::string_view kRunErrorTitle = "错误";

// The statuses of a run: nothing to convert; the rules and files are being read; every
// file has been through the run (the closing status follows); the run could not go on.
inline constexpr std::string_view kNoFilesStatus = "没有选择任何文件";
inline constexpr std::string_view kRunStartingStatus = "转换中...";
inline constexpr std::string_view kRunDoneStatus = "转换完成";
inline constexpr std::string_view kRunFailedStatus = "转换失败";

// "转换中... 37/120 (45%)" while the run goes on: 37 of the 120 files are done, and 45 %
// of the bytes of all of them.
std::string progress_status(std::size_t done, std::size_t total, int percent);

// After 停止转换, until the files in progress are done.
inline constexpr std::string_view kStoppingStatus = "正在停止…";

// "已停止，完成 3/120": the status after a run that was stopped.
std::string stopped_status(std::size_t done, std::size_t total);

// The status after a run that went through its files: "转换完成" when every file was
// converted, else "转换完成，失败 N 个"; then "，编码存疑 D 个" when D files were doubted.
std::string finished_status(const RunSummary& summary);

// The text of the box that lists, before a run, every rule that cannot be used: a line
// saying that every file fails because of them, then each rule's description on a line
// of its own indented by kRuleFileIndent. Nothing when every rule can be used.
std::optional<std::string> unusable_rules_report(const std::vector<Failure>& unusable);

// A doubted file as a report names it: "PATH（已按 GBK 读取，可能是 Big5）".
std::string doubted_file_text(const FileOutcome& outcome);

// The files of a run whose read encoding is in doubt, as a section of the report after the
// run (run_report.h): a heading saying they were converted as read and should be checked,
// then each file as doubted_file_text gives it. Nothing when no file was doubted.
std::optional<ReportSection> doubted_files_section(const RunSummary& summary);

// The error box of a run refused before any file is read because its pattern rules would
// not fit in kPatternMemoryLimit once compiled ("正则规则太多: N 条规则编译后约需 …").
std::string too_many_patterns_box_text(std::size_t rules, std::size_t needed);


}  // namespace quillmere
