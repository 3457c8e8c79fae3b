// The desktop shortcut on Windows: a shell link "Quillmere.lnk" made through COM.
#ifdef _WIN32

#include "desktop/windows_text.h"  // first: it sets up <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "desktop/desktop.h"
#include "desktop/own_executable.h"

namespace quillmere::desktop {

namespace {

std::runtime_error com_failure(const char* what, HRESULT result) {
  return std::runtime_error(std::string(what) + ": " +
                            describe_system_error(static_cast<DWORD>(result)));
}

void check(HRESULT result, const char* what) {
  if (FAILED(result)) throw com_failure(what, result);
}

// COM for the calling thread, for as long as the object lives. A thread that already
// runs COM in another mode keeps it; shell links work in either.
class ComSession {
 public:
  ComSession()
      : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {
    if (FAILED(result_) && result_ != RPC_E_CHANGED_MODE) throw com_failure("COM", result_);
  }
  ~ComSession() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComSession(const ComSession&) = delete;
  ComSession& operator=(const ComSession&) = delete;

 private:
  HRESULT result_;
};

// Owns one reference to a COM object.
template <typename Interface>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (object_ != nullptr) object_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  Interface* operator->() const { return object_; }
  void** out() { return reinterpret_cast<void**>(&object_); }

 private:
  Interface* object_ = nullptr;
};

std::filesystem::path desktop_folder() {
  PWSTR folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &folder);
  std::filesystem::path path(folder != nullptr ? folder : L"");
  CoTaskMemFree(folder);
  check(result, "no desktop folder");
  return path;
}

void save_shell_link(const std::filesystem::path& link, const std::filesystem::path& exe) {
  ComSession com;
  ComRef<IShellLinkW> shell_link;
  check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                         shell_link.out()),
        "cannot create a shell link");
  check(shell_link->SetPath(exe.c_str()), "cannot set the link's target");
  check(shell_link->SetDescription(L"Quillmere"), "cannot set the link's description");
  check(shell_link->SetWorkingDirectory(exe.parent_path().c_str()),
        "cannot set the link's working directory");
  ComRef<IPersistFile> file;
  check(shell_link->QueryInterface(IID_IPersistFile, file.out()), "cannot save the link");
  check(file->Save(link.c_str(), TRUE), "cannot save the link");
}

}  // namespace

void create_shortcut(const ConsoleLine& console) {
  try {
    const std::filesystem::path link = desktop_folder() / L"Quillmere.lnk";
    if (GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
      save_shell_link(link, own_executable_file());
    }
    console("快捷方式创建成功");
  } catch (const std::exception& failure) {
    console(std::string("创建快捷方式失败: ") + failure.what());
  }
}

}  // namespace quillmere::desktop

#endif  // _WIN32
