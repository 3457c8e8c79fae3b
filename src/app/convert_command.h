// The Convert command apart from the window: save the rules, read the file rows, run the
// conversion, and report through status texts, console lines and error boxes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"

namespace quillmere {

struct ConvertSurroundings {
  // Writes the rule list to the active rule file and reports on its own.
  std::function<void()> save_current_rules;
  // The rows of the file list, top to bottom.
  std::function<std::vector<std::string>()> file_rows;
  // Replaces the status text (and lets the window repaint).
  std::function<void(const std::string&)> set_status;
  // The rule set; may itself show error boxes.
  std::function<RuleSet()> current_rules;
  // The run's options as the window's controls stand.
  std::function<ConversionOptions()> options;
  // One console line (no line break in the text).
  std::function<void(const std::string&)> console;
  // A modal error box with title and text.
  std::function<void(const std::string& title, const std::string& text)> error_box;
};

// The rules are saved first, whatever happens after. No rows: status "没有选择任何文件"
// and the rules are not read. Otherwise "转换中...", a "转换中... i/N" after each file, each
// file's console line, then "转换完成" and the closing status, and an error box listing
// the files that failed. A failure outside the files ends the run: error box "错误" /
// "转换过程出错: ...", status "转换失败", and the same text as a console line. Returns what
// the run did, or nothing when it did not start or could not go on.
std::optional<RunSummary> run_convert_command(const ConvertSurroundings& with);

}  // namespace quillmere
