// The output folder and the run's options, the window icon and the usage page.
#include <exception>
#include <memory>

#include "app/window/path_text.h"
#include "app/window/win_gui.h"
#include "app/window/window_geometry.h"
#include "engine/output_folder_check.h"
#include "messages/output_folder_texts.h"
#include "messages/run_texts.h"
#include "messages/usage_page_texts.h"
#include "tk/dialogs.h"
#include "tk/main_window.h"
#include "tk/text_fit.h"
#include "tk/tk_error.h"
#include "tk/tooltip.h"

namespace quillmere {

// A chosen folder says where the copies should go: "输出到源文件所在" goes off. A folder
// that cannot take them is not taken.
void WinGUI::choose_output_folder() {
  if (std::optional<std::string> folder = tk::ask_directory(interp_, dialog_folder())) {
    if (!output_folder_usable(*folder)) return;
    dialog_folder_ = normalize_path(*folder);  // kept by the save below
    output_folder_ = std::move(folder);
    check(WidgetRole::beside_sources_check).set_on(false);
    set_status(std::string(kOutputFolderSetStatus));
    show_output_folder();
    save_settings();
  }
}

bool WinGUI::output_folder_usable(const std::string& folder) {
  OutputFolderState state = check_output_folder(folder);
  if (state.kind == OutputFolderState::Kind::missing) {
    if (!tk::ask_yes_no(interp_, std::string(kOutputFolderTitle),
                        std::string(kCreateOutputFolderQuestion) + "\n" + normalize_path(folder)))
      return false;
    if (const std::optional<SystemError> failed = create_output_folder(folder)) {
      tk::show_error_box(interp_, std::string(kRunErrorTitle),
                         create_output_folder_failure(normalize_path(folder), *failed));
      return false;
    }
    state = check_output_folder(folder);
  }
  if (state.kind == OutputFolderState::Kind::usable) return true;
  tk::show_error_box(interp_, std::string(kRunErrorTitle),
                     output_folder_refusal(normalize_path(folder), state));
  return false;
}

// The folder as the label beside the button shows it: elided in the middle to fit, whole
// in the tooltips; greyed while the copies go beside their sources instead.
void WinGUI::show_output_folder() {
  const tk::Label& label = widgets_.label(WidgetRole::output_folder_label);
  const tk::Widget& button = widgets_.widget(WidgetRole::output_folder_button);
  const std::string shown = output_folder_ ? normalize_path(*output_folder_)
                                           : std::string(kNoOutputFolderText);
  const int room = scaled(widget_row(WidgetRole::output_folder_label).place, tk::screen_dpi(interp_))
                       .width - 4;
  label.set_text(tk::elided_in_the_middle(label, shown, room));
  const bool in_use = output_folder_ && !check(WidgetRole::beside_sources_check).is_on();
  label.configure("-foreground", in_use ? "" : "gray45");
  const std::string tooltip = output_folder_ ? output_folder_tooltip(shown) : std::string();
  tk::set_tooltip(label, tooltip);
  tk::set_tooltip(button, tooltip);
}

ConversionOptions WinGUI::conversion_options() const {
  ConversionOptions options;
  options.mode = search_mode();
  // Many small files go through several converters at once, as in the batch tool; the
  // console lines, the status and the report are the same as one after the other.
  options.workers = ConversionOptions::workers_for_many_files();
  if (!check(WidgetRole::beside_sources_check).is_on() && output_folder_) {
    options.output_folder = output_folder_;
    // Files from a folder's walk keep their places below it; "保留原文件名" drops "OK".
    options.copy_places = files_->copy_places();
    options.keep_names = keep_names();
  }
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
  // nowhere to put them, and a folder that cannot take them is said before any file is
  // read.
  if (check(WidgetRole::beside_sources_check).is_on()) return true;
  if (output_folder_) return output_folder_usable(*output_folder_);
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

// A page that is missing or that nothing can open is named in an error box, with why; a
// page the desktop's handler found no program for (no browser) in a box with its place,
// so that it can be opened by hand. The handler is watched on a thread of its own.
void WinGUI::open_usage_url() {
  if (usage_opening_.busy()) return;
  const UsagePage page = surroundings_.desktop.usage_page();
  if (!page.address) {
    tk::show_error_box(interp_, "错误", usage_page_failure_text(page.place, "找不到该文件"));
    return;
  }
  auto failure = std::make_shared<std::optional<std::string>>();
  auto no_program = std::make_shared<bool>(false);
  usage_opening_.start(
      [open = surroundings_.desktop.open_and_watch, address = *page.address, failure,
       no_program](tk::BackgroundWork::Channel&) {
        try {
          *no_program = !open(address);
        } catch (const std::exception& e) {
          *failure = e.what();
        }
      },
      [this, place = page.place, failure, no_program] {
        if (*failure) {
          tk::show_error_box(interp_, "错误", usage_page_failure_text(place, **failure));
        } else if (*no_program) {
          tk::show_info_box(interp_, std::string(kUsagePageTitle), usage_page_by_hand_text(place));
        }
      });
}

}  // namespace quillmere
