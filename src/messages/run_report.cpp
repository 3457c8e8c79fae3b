// The report after a run.
#include "messages/run_report.h"

#include <algorithm>

#include "messages/failure_text.h"
#include "messages/run_lines.h"
#include "messages/run_texts.h"

namespace quillmere {
namespace {

// The folder part of a path as the window lists it ("/a/b.txt" -> "/a", "C:\a.txt" -> "C:\");
// nothing for a bare name.
std::optional<std::string> folder_of(const std::string& path) {
  // Takes the last separator of either kind. For example, "/a/b.txt" has slash 2 with path[1] 'a',
  // so it gives "/a". "C:\a.txt" has slash 2 with path[1] ':', so it keeps the separator and gives
  // "C:\". "/x" gives "/", and "b.txt" gives nothing.
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return std::nullopt;
  // The root keeps its separator: "/" and "C:\" are folders, "" and "C:" are not.
  const bool root = slash == 0 || (slash == 2 && path[1] == ':');
  return path.substr(0, root ? slash + 1 : slash);
}

std::string heading_of(const FileOutcome& file) {
  // Failed files with a failure are grouped by reason_heading, so files sharing a reason share a
  // section. Every other outcome uses failure_reason.
  if (file.result == FileResult::failed && file.failure) return reason_heading(*file.failure);
  return failure_reason(file);
}

std::string line_of(const FileOutcome& file) {
  // Only failed files with a failure may get a detail, and it is appended in full-width
  // parentheses.
  if (file.result != FileResult::failed || !file.failure) return file.path;
  const std::optional<std::string> detail = reason_detail(*file.failure, file.path);
  return detail ? file.path + "（" + *detail + "）" : file.path;
}

}  // namespace

std::string open_output_folder_failure_text(std::string_view folder, std::string_view reason) {
  return "无法打开输出文件夹 " + std::string(folder) + ": " + std::string(reason);
}

std::string failed_files_heading(std::size_t failed) {
  return "以下 " + std::to_string(failed) + " 个文件转换失败:";
}

RunReport run_report(const RunSummary& summary, std::size_t total,
                     const std::optional<std::string>& output_folder) {
  RunReport report;
  // The number of finished files is the size of summary.files, which comes first as "已停止，完成 3/10".
  if (summary.stopped) report.summary.push_back(stopped_status(summary.files.size(), total));
  report.summary.push_back("已转换 " + std::to_string(summary.converted()) + " 个文件：有替换 " +
                           std::to_string(summary.count(FileResult::changed)) + " 个，无变化 " +
                           std::to_string(summary.count(FileResult::unchanged)) + " 个");
  if (const std::size_t failed = summary.failed(); failed > 0) {
    report.summary.push_back("失败 " + std::to_string(failed) + " 个文件");
  }
  report.summary.push_back("共替换 " + std::to_string(summary.replacements()) + " 处");

  // The first converted file is searched for only so that its folder can be offered when there is
  // no output folder.
  const auto first_copy = std::ranges::find_if(
      summary.files, [](const FileOutcome& file) { return file.converted(); });
  if (output_folder) {
    report.folder_to_open = output_folder;
    report.summary.push_back("副本位置: " + *output_folder);
  } else {
    // folder_to_open stays empty when no file was converted or the first path is a bare name. Then
    // the line leaves out "第一个".
    if (first_copy != summary.files.end()) report.folder_to_open = folder_of(first_copy->path);
    report.summary.push_back(report.folder_to_open
                                 ? "副本位置: 源文件所在文件夹（第一个: " + *report.folder_to_open + "）"
                                 : std::string("副本位置: 源文件所在文件夹"));
  }

  // Sections keep the order in which their reasons first appear, found by a linear search on the
  // heading. report.failed counts the lines added here, before any caller appends sections.
  for (const FileOutcome& file : summary.files) {
    if (file.converted()) continue;
    const std::string heading = heading_of(file);
    auto section = std::ranges::find(report.sections, heading, &ReportSection::heading);
    if (section == report.sections.end()) {
      section = report.sections.insert(report.sections.end(), ReportSection{heading, {}});
    }
    section->lines.push_back(line_of(file));
    ++report.failed;
  }
  return report;
}

// Every line ends in "\n", and each section begins with an empty line.
std::string report_text(const RunReport& report) {
  std::string text;
  for (const std::string& line : report.summary) text += line + "\n";
  for (const ReportSection& section : report.sections) {
    text += "\n" + section.heading + "\n";
    for (const std::string& line : section.lines) text += "    " + line + "\n";
  }
  return text;
}

}  // namespace quillmere
