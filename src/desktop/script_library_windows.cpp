// The packaged program's script libraries on Windows, found from its own wide path.
#ifdef _WIN32

#include "desktop/windows_text.h"  // first: it sets up <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "desktop/own_executable.h"
#include "desktop/script_library.h"
#include "messages/system_error_text.h"

namespace quillmere::desktop {

namespace {

namespace fs = std::filesystem;

// A character beyond the basic plane is a surrogate pair in UTF-16.
bool beyond_basic_plane(std::wstring_view path) {
  return std::any_of(path.begin(), path.end(),
                     [](wchar_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; });
}

// What the copy was made from: the source folder and the times its start-up scripts
// were written, so that a copy of another or an older folder is made again.
std::string stamp_of(const fs::path& folder) {
  std::error_code ec;
  std::string stamp = to_utf8(folder.native()) + "\n";
  for (const wchar_t* script : {L"tcl8.6\\init.tcl", L"tk8.6\\tk.tcl"}) {
    stamp +=
        std::to_string(fs::last_write_time(folder / script, ec).time_since_epoch().count()) + "\n";
  }
  return stamp;
}

std::string read_stamp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A copy of the library in the temporary folder, made once for each source folder.
fs::path copy_in_temporary_folder(const fs::path& folder) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec) / L"Quillmere-lib";
  if (ec) throw std::runtime_error("找不到临时文件夹: " + system_error_text(ec));
  const fs::path copy = base / std::to_wstring(std::hash<std::wstring>{}(folder.native()));
  if (beyond_basic_plane(copy.native())) {
    throw std::runtime_error("临时文件夹的路径 " + to_utf8(base.native()) +
                             " 中也有表情符号等 Tcl/Tk 无法打开的字符。");
  }
  const std::string stamp = stamp_of(folder);
  const fs::path stamp_file = copy / L"quillmere-copy-of.txt";
  if (read_stamp(stamp_file) == stamp) return copy;
  const fs::path fresh = copy.native() + L".new-" + std::to_wstring(GetCurrentProcessId());
  fs::remove_all(fresh, ec);
  fs::create_directories(base, ec);  // fs::copy makes the copy's own folder
  if (!ec) fs::copy(folder, fresh, fs::copy_options::recursive, ec);
  if (!ec) {
    std::ofstream(fresh / L"quillmere-copy-of.txt", std::ios::binary) << stamp;
    fs::remove_all(copy, ec);
    fs::rename(fresh, copy, ec);
  }
  if (ec) {
    const std::string reason = system_error_text(ec);
    fs::remove_all(fresh, ec);
    throw std::runtime_error("无法把 Tcl/Tk 的脚本库复制到临时文件夹 " + to_utf8(base.native()) +
                             ": " + reason);
  }
  return copy;
}

}  // namespace

std::string packaged_script_library() {
  const fs::path folder = own_executable_file().parent_path() / L"lib";
  std::error_code ec;
  if (!fs::is_regular_file(folder / L"tcl8.6" / L"init.tcl", ec) ||
      !fs::is_regular_file(folder / L"tk8.6" / L"tk.tcl", ec)) {
    throw std::runtime_error(
        "找不到 Tcl/Tk 的脚本库 " + to_utf8(folder.native()) +
        "（应有 tcl8.6 和 tk8.6 两个文件夹）。请把压缩包完整解压，或重新安装。");
  }
  if (!beyond_basic_plane(folder.native())) return to_utf8(folder.native());
  return to_utf8(copy_in_temporary_folder(folder).native());
}

}  // namespace quillmere::desktop

#endif  // _WIN32
