// The output folder, the window icon and the usage page.
#include <exception>

#include "app/window/path_text.h"
#include "app/window/win_gui.h"
#include "tk/dialogs.h"
#include "tk/main_window.h"
#include "tk/tk_error.h"
#include "tk/tooltip.h"

namespace quillmere {

// A chosen folder says where the copies should go: "输出到源文件所在" goes off.
void WinGUI::set_output_path() {
  if (std::optional<std::string> folder = tk::ask_directory(interp_, dialog_folder())) {
    dialog_folder_ = normalize_path(*folder);  // kept by the save below
    output_path_ = std::move(folder);
    beside_sources_check().set_on(false);
    set_status("输出文件夹已设置");
    tk::set_tooltip(output_folder_button(), "输出文件夹: " + *output_path_);
    save_settings();
  }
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
