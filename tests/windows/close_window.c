/* Smoke-test helper: waits for a top-level Tk window with the given title, then asks it to
   close as the title bar's close button would (WM_CLOSE). Exit 0 once the message is
   posted, 1 when no such window appeared in time. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fwprintf(stderr, L"usage: close_window TITLE SECONDS\n");
    return 2;
  }
  const ULONGLONG deadline = GetTickCount64() + 1000ULL * (ULONGLONG)_wtoi(argv[2]);
  HWND window;
  while ((window = FindWindowW(L"TkTopLevel", argv[1])) == NULL) {
    if (GetTickCount64() >= deadline) {
      fwprintf(stderr, L"close_window: no window titled \"%ls\" appeared\n", argv[1]);
      return 1;
    }
    Sleep(100);
  }
  if (!PostMessageW(window, WM_CLOSE, 0, 0)) {
    fwprintf(stderr, L"close_window: PostMessage failed (%lu)\n", GetLastError());
    return 1;
  }
  return 0;
}
