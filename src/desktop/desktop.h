// Desktop integration: the desktop shortcut, the icon file and the default handler for
// addresses and folders. No toolkit here; the window applies the icon itself.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "desktop/resource_lookup.h"

namespace quillmere::desktop {

using ConsoleLine = std::function<void(const std::string&)>;

// Makes sure a shortcut to this program is on the user's desktop. An existing one is
// left alone unless it leads to a program that is no longer there: then it is written
// again for this program. Writes "快捷方式创建成功" or "创建快捷方式失败: ..." to console.
// Windows: "Quillmere.lnk" (with this program's icon); elsewhere an executable
// "Quillmere.desktop" launcher that starts the program in its data folder (data_folder.h);
// one of ours that starts this program without that is written again too.
void create_shortcut(const ConsoleLine& console);

// The icon file "3232.ico", looked for in the installed resources (found from the
// executable's folder), then beside the executable, then in the working directory.
// Returns its absolute path, or nothing when no icon file can be found.
std::optional<std::string> locate_icon_file();

// The address the "使用说明" button opens: the address fixed at build time, or, when
// that is empty, the usage page that ships with the program (as a file address).
// Nothing when neither exists.
std::optional<std::string> usage_page_address();

// The same page with the place to name when it cannot be opened: the address fixed at
// build time, the page's path, or the path where the shipped page belongs.
UsagePage usage_page();

// Opens an address or a folder with the desktop's default handler, without waiting for
// it. Throws std::runtime_error, with a description of the failure, when the handler
// cannot be started (or there is nothing to open).
void open_with_default_handler(const std::string& target);

// As open_with_default_handler, then waits up to `wait` for the handler to end: false when
// it ended having failed within that time (on Linux xdg-open found no program for the
// target, as on a system without a browser), true when it ended well or still runs (it
// then goes on on its own). Windows' shell says at once: there it does not wait. Blocks:
// call it off the toolkit's thread.
bool open_and_watch(const std::string& target, std::chrono::milliseconds wait);

}  // namespace quillmere::desktop
