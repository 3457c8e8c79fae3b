// Where OpenCC's configurations and dictionaries are on Windows: the folder "opencc"
// beside the running program (the runnable folder, the zip and the installer ship it
// there); files opened by their wide paths, so that any folder name works.
#ifdef _WIN32

#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/chinese_converter.h"
#include "text/wide_text.h"

namespace quillmere {

std::string chinese_conversion_folder() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return "opencc";  // then no configuration loads, which is said
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);  // the name was cut off: try a larger buffer
  }
  const std::size_t slash = buffer.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"." : buffer.substr(0, slash);
  return wide_to_utf8(folder) + "\\opencc";
}

std::FILE* open_conversion_file(const std::string& utf8_path) {
  return _wfopen(utf8_to_wide(utf8_path).c_str(), L"rb");
}

}  // namespace quillmere

#endif  // _WIN32
