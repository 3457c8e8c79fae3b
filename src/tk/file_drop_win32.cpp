// Dropping files onto a widget on Windows, through the shell's own file drop.
//
// There is no tkdnd here. The widget's window accepts files (DragAcceptFiles) and is
// subclassed to catch WM_DROPFILES; the names are read as UTF-16, turned into UTF-8 and
// handed to on_drop from the Tcl event loop, so a failure in on_drop reaches the
// interpreter's background error handler as any other event's failure does.
#include <windows.h>
// After windows.h:
#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/wide_text.h"
#include "tk/file_drop.h"
#include "tk/tk_error.h"

namespace quillmere::tk {
namespace {

constexpr UINT_PTR kSubclassId = 0x51554c4c;  // any number unique among our subclasses

// What a subclassed window needs to hand a drop on: the interpreter and the bound command.
struct DropTarget {
  Interpreter* interp;
  std::string command;
};

std::vector<std::string> dropped_names(HDROP drop) {
  std::vector<std::string> names;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    const UINT copied = DragQueryFileW(drop, i, name.data(), length + 1);
    name.resize(copied);
    if (!name.empty()) names.push_back(wide_to_utf8(name));
  }
  return names;
}

// Queues the bound command with the names as its words; it runs once the window procedure
// has returned, on the event loop.
void deliver(DropTarget& target, HDROP drop) noexcept {
  std::vector<std::string> names;
  try {
    names = dropped_names(drop);
  } catch (...) {
    names.clear();  // out of memory: the drop is lost
  }
  DragFinish(drop);
  if (names.empty()) return;
  try {
    std::vector<std::string> words{target.command};
    words.reserve(names.size() + 1);
    for (const std::string& name : names) words.push_back(name);
    target.interp->call("after", "0", target.interp->make_list(words));
  } catch (...) {
    // The interpreter refused the event (it is going away): the drop is lost.
  }
}

LRESULT CALLBACK drop_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                  UINT_PTR id, DWORD_PTR data) {
  auto* target = reinterpret_cast<DropTarget*>(data);
  switch (message) {
    case WM_DROPFILES:
      deliver(*target, reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, drop_window_proc, id);
      delete target;
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace

void load_drag_and_drop(Interpreter& interp) {
  // The shell's drop needs no package; only the namespace of the bound commands.
  interp.eval("namespace eval ::quillmere::dnd {}");
}

void register_file_drop_target(const Widget& target,
                               std::function<void(const std::vector<std::string>&)> on_drop) {
  Interpreter& interp = target.interp();
  const std::string command = "::quillmere::dnd::drop" + target.path();
  interp.create_command(command, [on_drop = std::move(on_drop)](const CommandArgs& names) {
    on_drop(names);
    return std::string();
  });
  // "winfo id" makes the widget's window exist and gives its HWND.
  const std::string id = interp.call("winfo", "id", target.path());
  const HWND window =
      reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(id, nullptr, 16)));
  auto state = std::make_unique<DropTarget>(DropTarget{&interp, command});
  if (!SetWindowSubclass(window, drop_window_proc, kSubclassId,
                         reinterpret_cast<DWORD_PTR>(state.get()))) {
    throw TkError("cannot take file drops on " + target.path());
  }
  state.release();  // owned by the subclass now; freed on WM_NCDESTROY
  DragAcceptFiles(window, TRUE);
}

}  // namespace quillmere::tk
