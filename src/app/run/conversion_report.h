// What the window tells the user after a conversion run: the closing status text and the
// list of files that failed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/conversion_run.h"

namespace quillmere {

// At most this many failed files are listed one per line; the rest are counted.
inline constexpr std::size_t kListedFailures = 20;
inline constexpr const char* kRuleFileIndent = "    ";

// "转换中... 37/120" while the run goes on.
std::string progress_status(std::size_t done, std::size_t total);

// "已停止，完成 3/120": the status after a run that was stopped.
std::string stopped_status(std::size_t done, std::size_t total);

// The status after a run that went through its files: "转换完成" when every file was
// converted, else "转换完成，失败 N 个".
std::string finished_status(const RunSummary& summary);

// The text of the error box listing the failed files; nothing when no file failed. A
// rule that failed files (an invalid pattern, template or escape) comes once, its
// description followed by the files it failed, each on a line of its own indented by
// kRuleFileIndent; then every other failed file with its reason. At most kListedFailures
// files are named in all.
std::optional<std::string> failed_files_report(const RunSummary& summary);

}  // namespace quillmere
