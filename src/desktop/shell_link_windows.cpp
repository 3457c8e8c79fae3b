// Shell link files on Windows: read, written and repaired through IShellLinkW.
#ifdef _WIN32

#include "desktop/windows_text.h"  // first: it sets up <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <stdexcept>
#include <string>

#include "desktop/windows_shell_link.h"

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

// Paths in a shell link are at most this long (the shell's own limit for link paths).
constexpr int kLinkPathChars = 32768;

// The text a getter wrote into a buffer, up to its terminating NUL.
std::filesystem::path path_in(const std::wstring& buffer) {
  return std::filesystem::path(buffer.c_str());
}

bool is_missing_file(const std::filesystem::path& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

std::optional<ShellLink> read_shell_link(const std::filesystem::path& link) {
  ComSession com;
  ComRef<IShellLinkW> shell_link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              shell_link.out()))) {
    return std::nullopt;
  }
  ComRef<IPersistFile> file;
  if (FAILED(shell_link->QueryInterface(IID_IPersistFile, file.out())) ||
      FAILED(file->Load(link.c_str(), STGM_READ))) {
    return std::nullopt;
  }
  ShellLink read;
  std::wstring buffer(kLinkPathChars, L'\0');
  // The target as stored: the link is not resolved, which could go looking for it. Its
  // item list holds the names as UTF-16; the plain path a link also stores may have
  // been narrowed to the ANSI code page, so it only serves when there is no item list.
  PIDLIST_ABSOLUTE items = nullptr;
  if (SUCCEEDED(shell_link->GetIDList(&items)) && items != nullptr) {
    if (SHGetPathFromIDListEx(items, buffer.data(), kLinkPathChars, GPFIDL_DEFAULT)) {
      read.target = path_in(buffer);
    }
    CoTaskMemFree(items);
  }
  buffer.assign(kLinkPathChars, L'\0');
  if (read.target.empty() &&
      shell_link->GetPath(buffer.data(), kLinkPathChars, nullptr, 0) == S_OK) {
    read.target = path_in(buffer);
  }
  buffer.assign(kLinkPathChars, L'\0');
  if (SUCCEEDED(shell_link->GetWorkingDirectory(buffer.data(), kLinkPathChars))) {
    read.working_folder = path_in(buffer);
  }
  buffer.assign(kLinkPathChars, L'\0');
  int index = 0;
  if (SUCCEEDED(shell_link->GetIconLocation(buffer.data(), kLinkPathChars, &index))) {
    read.icon_file = path_in(buffer);
    read.icon_index = index;
  }
  return read;
}

void write_program_link(const std::filesystem::path& link, const std::filesystem::path& exe) {
  ComSession com;
  ComRef<IShellLinkW> shell_link;
  check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                         shell_link.out()),
        "cannot create a shell link");
  check(shell_link->SetPath(exe.c_str()), "cannot set the link's target");
  check(shell_link->SetDescription(L"Quillmere"), "cannot set the link's description");
  check(shell_link->SetWorkingDirectory(exe.parent_path().c_str()),
        "cannot set the link's working directory");
  check(shell_link->SetIconLocation(exe.c_str(), 0), "cannot set the link's icon");
  ComRef<IPersistFile> file;
  check(shell_link->QueryInterface(IID_IPersistFile, file.out()), "cannot save the link");
  check(file->Save(link.c_str(), TRUE), "cannot save the link");
}

bool ensure_program_link(const std::filesystem::path& link, const std::filesystem::path& exe) {
  if (GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
    const std::optional<ShellLink> existing = read_shell_link(link);
    if (!existing || existing->target.empty() || !is_missing_file(existing->target)) return false;
  }
  write_program_link(link, exe);
  return true;
}

}  // namespace quillmere::desktop

#endif  // _WIN32
