// The desktop shortcut on Windows: a shell link "Quillmere.lnk" on the user's desktop.
#ifdef _WIN32

#include "desktop/windows_text.h"  // first: it sets up <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "desktop/desktop.h"
#include "desktop/own_executable.h"
#include "desktop/windows_shell_link.h"

namespace quillmere::desktop {

namespace {

std::filesystem::path desktop_folder() {
  PWSTR folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &folder);
  std::filesystem::path path(folder != nullptr ? folder : L"");
  CoTaskMemFree(folder);
  if (FAILED(result)) {
    throw std::runtime_error("找不到桌面文件夹: " +
                             describe_system_error(static_cast<DWORD>(result)));
  }
  return path;
}

}  // namespace

void create_shortcut(const ConsoleLine& console) {
  try {
    ensure_program_link(desktop_folder() / L"Quillmere.lnk", own_executable_file());
    console("快捷方式创建成功");
  } catch (const std::exception& failure) {
    console(std::string("创建快捷方式失败: ") + failure.what());
  }
}

}  // namespace quillmere::desktop

#endif  // _WIN32
