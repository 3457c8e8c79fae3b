// The batch tool as a child process on Windows: CreateProcessW with a command line quoted
// as the C runtime splits it, the streams into files in cwd. The program is found from the
// test program's own place (QUILLMERE_BATCH_EXE_FROM_TEST, relative to its folder), so the
// build tree may sit on any drive.
#include <windows.h>

#include <stdexcept>

#include "batch_process.h"
#include "support/temp_dir.h"
#include "text/wide_text.h"

namespace quillmere::testing {
namespace {

namespace fs = std::filesystem;

fs::path batch_program() {
  std::wstring own(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
  if (n == 0 || n >= own.size()) throw std::runtime_error("GetModuleFileNameW failed");
  own.resize(n);
  return (fs::path(own).parent_path() / fs::path(QUILLMERE_BATCH_EXE_FROM_TEST)).lexically_normal();
}

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring q = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    q.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    q += c;
  }
  q.append(2 * backslashes, L'\\');
  return q + L"\"";
}

// Redirected output is written in text mode, each line ending in CR LF; the tests compare
// lines as the POSIX side gives them.
std::string lf_lines(std::string text) {
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

HANDLE inheritable_file(const fs::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE h =
      CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  return h;
}

}  // namespace

BatchProcessResult run_batch_process(const std::vector<std::string>& args, const fs::path& cwd) {
  const fs::path program = batch_program();
  // Each run's streams go to files of their own in a folder of their own: under Wine the
  // ended child's handles close a little later, so a name cannot be used again at once.
  static const TempDir captures;
  static int runs = 0;
  ++runs;
  const fs::path out_file = captures.path() / ("out-" + std::to_string(runs));
  const fs::path err_file = captures.path() / ("err-" + std::to_string(runs));
  std::wstring command_line = quoted(program.wstring());
  for (const auto& a : args) command_line += L" " + quoted(utf8_to_wide(a));

  HANDLE in = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = inheritable_file(out_file, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = inheritable_file(err_file, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, cwd.c_str(), &startup, &process);
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  BatchProcessResult r;
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) r.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  r.out = lf_lines(read_bytes(out_file.string()));
  r.err = lf_lines(read_bytes(err_file.string()));
  if (!started) throw std::runtime_error("cannot start " + program.string());
  return r;
}

}  // namespace quillmere::testing
