// Dropping files onto a widget, through tkdnd.
//
// On X11, tkdnd 2.6 cuts the dropped URI list at white space and decodes percent escapes
// one byte at a time, so names with spaces fall apart and non-ASCII names come out
// garbled. load_drag_and_drop() replaces that decoding: each line of the list is one
// name, its escapes are decoded to bytes and the bytes read as UTF-8.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere::tk {

// Loads tkdnd into the interpreter (with the X11 decoding above). Throws TkError.
void load_drag_and_drop(Interpreter& interp);

// Registers the widget as a drop target for files; each drop hands the dropped names, one
// element per file, to on_drop. Needs load_drag_and_drop() first.
void register_file_drop_target(const Widget& target,
                               std::function<void(const std::vector<std::string>& names)> on_drop);

}  // namespace quillmere::tk
