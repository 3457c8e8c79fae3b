// Texts made to fit a widget's width: a long path keeps its start and its end, with "…"
// for what is left out between them.
#pragma once

#include <string>

#include "tk/widget.h"

namespace quillmere::tk {

// The text whole when it fits `width` pixels in the widget's font (its -font, else the
// theme's), else as many of its first and last characters as fit around "…", the end
// given one character more than the start.
std::string elided_in_the_middle(const Widget& widget, const std::string& text, int width);

}  // namespace quillmere::tk
