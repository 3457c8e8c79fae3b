// Tooltips: a small window with a text beside the pointer while it rests on a widget.
#pragma once

#include <string>

#include "tk/widget.h"

namespace quillmere::tk {

// Shows `text` while the pointer is over the widget; an empty text shows nothing. Calling
// it again replaces the text.
void set_tooltip(const Widget& widget, const std::string& text);

}  // namespace quillmere::tk
