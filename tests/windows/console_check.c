/* Smoke-test helper: runs the batch tool in a console and reads what the console shows.

   console_check shared EXE   as from a command prompt: EXE --help runs on this helper's new
                              console (code page 936); the screen must show the Chinese usage
                              page and the code page must still be 936 afterwards.
   console_check own EXE      as by a double click: EXE without arguments in a console of its
                              own must show the usage and 按任意键关闭…, keep running, and end
                              once a key is pressed.

   Exit 0 when all of that held, 1 with a line on standard error saying what did not. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

static int failed(const wchar_t* what) {
  fwprintf(stderr, L"console_check: %ls (error %lu)\n", what, GetLastError());
  return 1;
}

/* The whole screen buffer of the console this process is attached to, as one text. */
static wchar_t* screen_text(void) {
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (out == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(out, &info)) return NULL;
  const DWORD cells = (DWORD)info.dwSize.X * (DWORD)info.dwSize.Y;
  wchar_t* text = calloc(cells + 1, sizeof *text);
  COORD origin = {0, 0};
  DWORD read = 0;
  if (text != NULL) ReadConsoleOutputCharacterW(out, text, cells, origin, &read);
  CloseHandle(out);
  return text;
}

/* The screen shows the usage page: its first line's options and Chinese characters that
   UTF-8 read in code page 936 would not give. */
static int shows_usage(const wchar_t* screen) {
  return screen != NULL && wcsstr(screen, L"quillmere-batch [--regex | --extended]") != NULL &&
         wcschr(screen, L'\u7528') != NULL /* 用 */ && wcschr(screen, L'\u89c4') != NULL /* 规 */;
}

static int shared_console(const wchar_t* exe) {
  FreeConsole();
  if (!AllocConsole()) return failed(L"no console");
  if (!SetConsoleOutputCP(936)) return failed(L"code page 936 cannot be set");
  SECURITY_ATTRIBUTES inherit;
  ZeroMemory(&inherit, sizeof inherit);
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, NULL);
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, NULL);
  STARTUPINFOW start;
  ZeroMemory(&start, sizeof start);
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = in;
  start.hStdOutput = out;
  start.hStdError = out;
  wchar_t command[1024];
  swprintf(command, 1024, L"\"%ls\" --help", exe);
  PROCESS_INFORMATION process;
  if (!CreateProcessW(exe, command, NULL, NULL, TRUE, 0, NULL, NULL, &start, &process)) {
    return failed(L"the tool did not start");
  }
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 3);
    return failed(L"the tool did not end");
  }
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  if (status != 0) return failed(L"the tool's exit status is not 0");
  if (!shows_usage(screen_text())) return failed(L"the console does not show the Chinese usage");
  if (GetConsoleOutputCP() != 936) return failed(L"the console's code page was changed");
  return 0;
}

static int own_console(const wchar_t* exe) {
  STARTUPINFOW start;
  ZeroMemory(&start, sizeof start);
  start.cb = sizeof start;
  wchar_t command[1024];
  swprintf(command, 1024, L"\"%ls\"", exe);
  PROCESS_INFORMATION process;
  if (!CreateProcessW(exe, command, NULL, NULL, FALSE, CREATE_NEW_CONSOLE, NULL, NULL, &start,
                      &process)) {
    return failed(L"the tool did not start");
  }
  /* Attaching would put a second process on the tool's console, so the tool is given
     time to look at its console first; a tool that does not wait has ended by then. */
  if (WaitForSingleObject(process.hProcess, 5000) != WAIT_TIMEOUT) {
    return failed(L"the tool ended without waiting for a key");
  }
  FreeConsole();
  if (!AttachConsole(process.dwProcessId)) return failed(L"cannot attach to the tool's console");
  const wchar_t* screen = screen_text();
  if (!shows_usage(screen)) return failed(L"the tool's console does not show the usage");
  if (wcsstr(screen, L"\u6309\u4efb\u610f\u952e\u5173\u95ed") == NULL) /* 按任意键关闭 */
    return failed(L"the tool's console does not ask for a key");
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
  INPUT_RECORD key[2];
  ZeroMemory(key, sizeof key);
  for (int i = 0; i < 2; ++i) {
    key[i].EventType = KEY_EVENT;
    key[i].Event.KeyEvent.bKeyDown = i == 0;
    key[i].Event.KeyEvent.wRepeatCount = 1;
    key[i].Event.KeyEvent.wVirtualKeyCode = VK_SPACE;
    key[i].Event.KeyEvent.uChar.UnicodeChar = L' ';
  }
  DWORD written = 0;
  if (in == INVALID_HANDLE_VALUE || !WriteConsoleInputW(in, key, 2, &written)) {
    return failed(L"cannot press a key on the tool's console");
  }
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 3);
    return failed(L"the tool did not end after the key");
  }
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && wcscmp(argv[1], L"shared") == 0) return shared_console(argv[2]);
  if (argc == 3 && wcscmp(argv[1], L"own") == 0) return own_console(argv[2]);
  fwprintf(stderr, L"usage: console_check shared|own EXE\n");
  return 2;
}
