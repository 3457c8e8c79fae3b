// The shell's file drop onto a Tk widget: a WM_DROPFILES built here, as Explorer sends it,
// reaches on_drop as UTF-8 names through the event loop.
#include <windows.h>
// After windows.h:
#include <shellapi.h>
#include <shlobj.h>  // DROPFILES

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tk/file_drop.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere::tk {
namespace {

// A drop handle holding the names, as the shell makes one (wide names, double NUL at the
// end). The receiver frees it with DragFinish.
HDROP make_drop(const std::vector<std::wstring>& names) {
  // Starts at 1 for the extra NUL that ends the list; each name adds its length plus its own
  // terminator, so {"ab", "c"} needs 1 + 3 + 2 = 6 wide characters.
  std::size_t chars = 1;
  for (const std::wstring& name : names) chars += name.size() + 1;
  // GHND memory is zeroed, so the header fields not set here stay 0; the handle must be locked to
  // write and unlocked before it is handed over as the HDROP.
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  // pFiles is the byte offset from the header to the first name, which follows the header
  // directly; fWide marks the names as wide characters.
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
  for (const std::wstring& name : names) {
    std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    text += name.size() + 1;
  }
  *text = L'\0';
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

class FileDropTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the interpreter exists before list is created
  // in it.
  Interpreter interp{"file_drop_test"};
  Widget list = create_widget(interp, "listbox", ".files", {});
  std::vector<std::vector<std::string>> drops;
  std::vector<std::string> background_errors;

  void SetUp() override {
    interp.report_background_errors_to(
        [this](const std::string& report) { background_errors.push_back(report); });
    list.place({17, 42, 499, 130});
    load_drag_and_drop(interp);
  }

  void register_recording_target() {
    register_file_drop_target(
        list, [this](const std::vector<std::string>& names) { drops.push_back(names); });
  }

  HWND window_of(const Widget& widget) {
    // winfo id gives the native window handle as hexadecimal text, parsed with base 16 and widened
    // through uintptr_t into an HWND.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(
        std::stoull(interp.call("winfo", "id", widget.path()), nullptr, 16)));
  }

  void drop_onto(const Widget& widget, const std::vector<std::wstring>& names) {
    // SendMessageW returns only after the window procedure has handled the drop, and update then
    // runs the event loop so on_drop has run before the test checks drops.
    SendMessageW(window_of(widget), WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop(names)), 0);
    interp.eval("update");
  }
};

TEST_F(FileDropTest, DroppedNamesArriveAsUtf8InOneCall) {
  register_recording_target();
  drop_onto(list,
            {L"C:\\\u6570\u636e \u6587\u4ef6\\\u7532.txt", L"D:\\a  b.txt", L"E:\\\U0001F600.txt"});
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0],
            (std::vector<std::string>{"C:\\数据 文件\\甲.txt", "D:\\a  b.txt", "E:\\😀.txt"}));
  EXPECT_TRUE(background_errors.empty());
}

// WS_EX_ACCEPTFILES starts off clear and must be set by register_file_drop_target itself.
TEST_F(FileDropTest, TheWindowAcceptsFilesOnlyOnceRegistered) {
  const auto accepts = [&] {
    return (GetWindowLongPtrW(window_of(list), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
  };
  EXPECT_FALSE(accepts());
  register_recording_target();
  EXPECT_TRUE(accepts());
}

TEST_F(FileDropTest, EachDropIsItsOwnCall) {
  register_recording_target();
  drop_onto(list, {L"C:\\one.txt"});
  drop_onto(list, {L"C:\\two.txt"});
  EXPECT_EQ(drops, (std::vector<std::vector<std::string>>{{"C:\\one.txt"}, {"C:\\two.txt"}}));
}

// The exception must reach the background error handler rather than escape through SendMessageW; a
// second report after the next drop shows the window still receives drops.
TEST_F(FileDropTest, AFailureInOnDropGoesToTheBackgroundErrorHandler) {
  register_file_drop_target(
      list, [](const std::vector<std::string>&) { throw std::runtime_error("list is full"); });
  drop_onto(list, {L"C:\\one.txt"});
  ASSERT_EQ(background_errors.size(), 1u);
  EXPECT_NE(background_errors[0].find("list is full"), std::string::npos);
  // The window still takes the next drop.
  drop_onto(list, {L"C:\\two.txt"});
  EXPECT_EQ(background_errors.size(), 2u);
}

}  // namespace
}  // namespace quillmere::tk
