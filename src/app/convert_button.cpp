// The Convert button: the Convert command with the window as its surroundings.
#include "app/convert_command.h"
#include "app/win_gui.h"
#include "tk/dialogs.h"

namespace quillmere {

void WinGUI::apply_rules() {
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
  with.options = [this] {
    ConversionOptions options;
    if (pattern_check().is_on()) options.mode = SearchMode::pattern;
    return options;
  };
  with.console = surroundings_.console;
  with.error_box = [this](const std::string& title, const std::string& text) {
    tk::show_error_box(interp_, title, text);
  };
  run_convert_command(with);
}

}  // namespace quillmere
