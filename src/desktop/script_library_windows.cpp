// The packaged program's script libraries on Windows, found from its own wide path.
#ifdef _WIN32

#include "desktop/windows_text.h"  // first: it sets up <windows.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "desktop/own_executable.h"
#include "desktop/script_library.h"

namespace quillmere::desktop {

namespace {

namespace fs = std::filesystem;

// A character beyond the basic plane is a surrogate pair in UTF-16.
bool beyond_basic_plane(std::wstring_view path) {
  return std::any_of(path.begin(), path.end(),
                     [](wchar_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; });
}

// The path in its 8.3 form, where the file system keeps one; else unchanged.
std::wstring short_form(const fs::path& path) {
  const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (needed == 0) return path.native();
  std::wstring buffer(needed, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), buffer.data(), needed);
  if (length == 0 || length >= needed) return path.native();
  buffer.resize(length);
  return buffer;
}

}  // namespace

std::string packaged_script_library() {
  const fs::path folder = own_executable_file().parent_path() / L"lib";
  std::error_code ec;
  if (!fs::is_regular_file(folder / L"tcl8.6" / L"init.tcl", ec) ||
      !fs::is_regular_file(folder / L"tk8.6" / L"tk.tcl", ec)) {
    throw std::runtime_error("找不到 Tcl/Tk 的脚本库 " + to_utf8(folder.native()) +
                             "（应有 tcl8.6 和 tk8.6 两个文件夹）。请把压缩包完整解压，或重新安装。");
  }
  if (!beyond_basic_plane(folder.native())) return to_utf8(folder.native());
  const std::wstring openable = short_form(folder);
  if (beyond_basic_plane(openable)) {
    throw std::runtime_error("程序所在文件夹的路径 " + to_utf8(folder.parent_path().native()) +
                             " 中有表情符号等 Tcl/Tk 无法打开的字符，系统也没有为它提供短文件名。"
                             "请把程序文件夹移到名称中没有这类字符的位置。");
  }
  return to_utf8(openable);
}

}  // namespace quillmere::desktop

#endif  // _WIN32
