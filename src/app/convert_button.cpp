// The Convert button: the Convert command with the window as its surroundings.
#include "app/convert_command.h"
#include "app/win_gui.h"
#include "tk/dialogs.h"

namespace quillmere {

ConversionOptions WinGUI::conversion_options() const {
  ConversionOptions options;
  options.mode = search_mode();
  if (!beside_sources_check().is_on()) options.output_folder = output_path_;
  return options;
}

void WinGUI::apply_rules() {
  // Copies go into the chosen folder once "输出到源文件所在" is off; without one there is
  // nowhere to put them.
  if (!beside_sources_check().is_on() && !output_path_) {
    tk::show_error_box(interp_, "错误",
                       "请先用“输出文件路径”选择输出文件夹，或勾选“输出到源文件所在”");
    return;
  }
  ConvertSurroundings with;
  with.save_current_rules = [this] { rule_store_.save_current_rules(); };
  with.file_rows = [this] { return file_list().rows(); };
  // Only idle work between files (repainting), never user input: nothing can start
  // another command while the run holds the window.
  with.set_status = [this](const std::string& text) {
    set_status(text);
    interp_.update_idletasks();
  };
  with.current_rules = [this] { return rule_store_.current_rules(); };
  with.options = [this] { return conversion_options(); };
  with.console = surroundings_.console;
  with.error_box = [this](const std::string& title, const std::string& text) {
    tk::show_error_box(interp_, title, text);
  };
  run_convert_command(with);
}

}  // namespace quillmere
