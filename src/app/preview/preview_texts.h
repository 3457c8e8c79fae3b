// The words of the preview window "预览替换": outcomes, progress, totals and notes.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_run.h"

namespace quillmere {

// The window's title, and the entry of the file list's pop-up menu that opens it.
inline constexpr std::string_view kPreviewTitle = "预览替换";

// A count as the preview window shows it: its digits in groups of three, with commas
// between them ("138,654,656"), so that a large one reads at a glance. Console lines keep
// their plain numbers.
std::string grouped_digits(std::size_t count);

// What a run would do with a file: "将转换" (some rule changes its text), "无变化",
// "文件不存在", "无法读取" (no read encoding fits), or "出错：" + the failure's description.
std::string preview_outcome_text(const FileOutcome& outcome);

// The encoding column of a file that was read: its read encoding's label, and with a doubt
// what the file more likely is: "GBK（疑似 Big5）", "GB18030（疑似不是 GB18030）"; empty for
// a file that was not read.
std::string preview_encoding_text(const FileOutcome& outcome);

// "预览中... 3/10" while files are previewed; "预览中... 3/10 (45%)" while the next file
// has got that far. The counts are grouped as grouped_digits does.
std::string preview_progress_text(std::size_t done, std::size_t total,
                                  std::optional<int> percent_of_next = std::nullopt);

// "共 4 个文件：将转换 2 个，无变化 1 个，失败 1 个；共 37 处替换": the files of the run, those
// changed, unchanged and failed (missing, unreadable or any other failure), and the
// replacements, the counts grouped as grouped_digits does ("共 1,200 个文件：…").
std::string preview_totals_text(const RunSummary& summary);

// The note under the changed lines when there are more than are shown.
std::string more_changes_note(std::size_t shown_lines);

// A path as the table's narrow column shows it: whole when it has at most `max_chars`
// characters (or `max_chars` is below 2), else "…" and its last characters, `max_chars`
// in all.
std::string path_tail(std::string_view path, std::size_t max_chars);

// What the detail area says instead of changed lines: of a file still waiting or in
// progress, of a file read whose text stays as it is, and before any row is chosen.
inline constexpr std::string_view kPreviewPending = "此文件尚未预览完";
inline constexpr std::string_view kNoChangedLines = "规则不会改动此文件的文字";
// Before the opening lines of such a file.
inline constexpr std::string_view kOpeningHeading = "文件开头：";
inline constexpr std::string_view kChooseARow = "在上面的表格中选择一个文件，查看它将被改动的行";
// The outcome column of the file in progress.
inline constexpr std::string_view kFileInProgress = "预览中...";
// The table's pop-up menu: its cascade of the read encodings.
inline constexpr std::string_view kReadInAnotherEncoding = "按其他编码读取";
// Before the whole path of the chosen file.
inline constexpr std::string_view kChosenFilePrefix = "文件：";
// The list of files is empty.
inline constexpr std::string_view kNoFiles = "没有选择任何文件";

// "预览过程出错: " + the description: a preview that could not go on.
std::string preview_failure_text(const std::exception& e);

// The check column of a file that "写出选中的文件" writes, and of one it leaves alone.
inline constexpr std::string_view kCheckedMark = "☑";
inline constexpr std::string_view kUncheckedMark = "☐";
// The button that converts the checked files with the rules and options of the preview.
inline constexpr std::string_view kWriteCheckedText = "写出选中的文件";

// The mark of a line break that a rule removes or inserts.
inline constexpr std::string_view kLineBreakMark = "↵";

}  // namespace quillmere
