/* Window-test helper: waits for a top-level Tk window with the given title, then asks it to
   close as the title bar's close button would (WM_CLOSE). With "message-box" after the
   seconds it waits for a message box of that title instead, writes the box's text to
   standard output in UTF-8, and presses its OK button. Exit 0 once the message is posted,
   1 when no such window appeared in time. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

/* The static text of a message box has this control id. */
#define MESSAGE_BOX_TEXT_ID 0xFFFF

/* The box may be found before its text is set: waits for the text until the deadline. */
static void write_box_text(HWND box, ULONGLONG deadline) {
  wchar_t text[4096];
  int length;
  while ((length = GetDlgItemTextW(box, MESSAGE_BOX_TEXT_ID, text, 4096)) == 0 &&
         GetTickCount64() < deadline) {
    Sleep(100);
  }
  char utf8[4 * 4096];
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, NULL, NULL);
  fwrite(utf8, 1, (size_t)bytes, stdout);
  fputc('\n', stdout);
  fflush(stdout);
}

int wmain(int argc, wchar_t** argv) {
  const int message_box = argc == 4 && wcscmp(argv[3], L"message-box") == 0;
  if (argc != 3 && !message_box) {
    fwprintf(stderr, L"usage: close_window TITLE SECONDS [message-box]\n");
    return 2;
  }
  const ULONGLONG deadline = GetTickCount64() + 1000ULL * (ULONGLONG)_wtoi(argv[2]);
  /* A message box is a dialog of the class "#32770". */
  const wchar_t* window_class = message_box ? L"#32770" : L"TkTopLevel";
  HWND window;
  while ((window = FindWindowW(window_class, argv[1])) == NULL) {
    if (GetTickCount64() >= deadline) {
      fwprintf(stderr, L"close_window: no window titled \"%ls\" appeared\n", argv[1]);
      return 1;
    }
    Sleep(100);
  }
  if (message_box) write_box_text(window, deadline);
  const BOOL posted = message_box ? PostMessageW(window, WM_COMMAND, IDOK, 0)
                                  : PostMessageW(window, WM_CLOSE, 0, 0);
  if (!posted) {
    fwprintf(stderr, L"close_window: PostMessage failed (%lu)\n", GetLastError());
    return 1;
  }
  return 0;
}
