// Tooltips: a small window with a text beside the pointer while it rests on a widget, or
// on a row of a list box.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "tk/widget.h"

namespace quillmere::tk {

// Shows `text` while the pointer is over the widget; an empty text shows nothing. Calling
// it again replaces the text.
void set_tooltip(const Widget& widget, const std::string& text);

// Shows the widget's own text (its -text, as it stands when the pointer comes) while the
// text is wider than the widget: a label whose texts vary in length can then be read whole.
// The widget must have a -font.
void set_own_text_tooltip(const Widget& widget);

// Shows the whole text of the row under the pointer while that row does not fit in the
// list's visible width (it is wider, or scrolled partly out of sight); rows that fit show
// nothing. The tooltip goes when the pointer leaves the row or the list, and when a
// mouse button or the wheel is used. A very long text is cut after kRowTooltipLimit
// characters.
void set_row_tooltips(const ListBox& list);
inline constexpr int kRowTooltipLimit = 2000;

// Shows the text `text_of` gives for the row of the tree view under the pointer, whatever
// its width; an empty text shows nothing. Goes as a list row's tooltip goes.
void set_tree_row_tooltips(const TreeView& tree,
                           std::function<std::string(std::size_t row)> text_of);

}  // namespace quillmere::tk
