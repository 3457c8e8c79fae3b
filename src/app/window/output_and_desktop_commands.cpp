// The output folder and the run's options, the window icon and the usage page.
#include <exception>

#include "app/window/path_text.h"
#include "app/window/win_gui.h"
#include "messages/run_texts.h"
#include "tk/dialogs.h"
#include "tk/main_window.h"
#include "tk/tk_error.h"
#include "tk/tooltip.h"

namespace quillmere {

// A chosen folder says where the copies should go: "输出到源文件所在" goes off.
void WinGUI::choose_output_folder() {
  if (std::optional<std::string> folder = tk::ask_directory(interp_, dialog_folder())) {
    dialog_folder_ = normalize_path(*folder);  // kept by the save below
    output_folder_ = std::move(folder);
    check(WidgetRole::beside_sources_check).set_on(false);
    set_status("输出文件夹已设置");
    tk::set_tooltip(widgets_.widget(WidgetRole::output_folder_button),
                    "输出文件夹: " + *output_folder_);
    save_settings();
  }
}

ConversionOptions WinGUI::conversion_options() const {
  ConversionOptions options;
  options.mode = search_mode();
  // Many small files go through several converters at once, as in the batch tool; the
  // console lines, the status and the report are the same as one after the other.
  options.workers = ConversionOptions::workers_for_many_files();
  if (!check(WidgetRole::beside_sources_check).is_on()) options.output_folder = output_folder_;
  // The settings dialog's choices; a value kept is always one its row takes.
  options.read_choice = read_choice_named(setting_value(setting_values_, kReadEncodingSetting))
                            .value_or(ReadChoice::automatic);
  options.output_encoding =
      output_encoding_named(setting_value(setting_values_, kOutputEncodingSetting))
          .value_or(OutputEncoding::utf8);
  options.line_breaks = line_break_choice_named(setting_value(setting_values_, kLineBreaksSetting))
                            .value_or(LineBreakChoice::crlf);
  return options;
}

bool WinGUI::copies_have_a_place() {
  // Copies go into the chosen folder once "输出到源文件所在" is off; without one there is
  // nowhere to put them.
  if (check(WidgetRole::beside_sources_check).is_on() || output_folder_) return true;
  tk::show_error_box(interp_, std::string(kRunErrorTitle), std::string(kNoPlaceForCopies));
  return false;
}

void WinGUI::set_icon() {
  const std::optional<std::string> icon_file = surroundings_.desktop.locate_icon_file();
  if (!icon_file) {
    surroundings_.console("Error setting icon: 找不到图标文件 3232.ico");
    return;
  }
  try {
    tk::set_icon_from_ico(interp_, *icon_file);
  } catch (const tk::TkError& failure) {
    surroundings_.console(std::string("Error setting icon: ") + failure.what());
  }
}

// A page that is missing or that nothing can open is named in an error box, with why.
void WinGUI::open_usage_url() {
  const UsagePage page = surroundings_.desktop.usage_page();
  std::string reason = "找不到该文件";
  if (page.address) {
    try {
      surroundings_.desktop.open_with_default_handler(*page.address);
      return;
    } catch (const std::exception& failure) {
      reason = failure.what();
    }
  }
  tk::show_error_box(interp_, "错误", "无法打开使用说明：" + page.place + "\n" + reason);
}

}  // namespace quillmere
