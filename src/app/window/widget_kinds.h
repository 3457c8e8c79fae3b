// The kinds of widget the window is made of, with the window's conventions: themed
// buttons, check buttons and labels; plain list boxes and text boxes; absolute places.
// Every widget is a child of the main window named after its id, and takes its place
// and text from its row of the widget table.
#pragma once

#include <functional>
#include <string>

#include "app/window/widget_table.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

// A themed push button that takes no keyboard focus; `command` runs on press.
tk::Widget make_button(tk::Interpreter& interp, const WidgetRow& row,
                       std::function<void()> command);
// A themed on/off check button that takes no keyboard focus; on at first when its row
// says so. `command`, when given, runs after each click.
tk::CheckButton make_check_button(tk::Interpreter& interp, const WidgetRow& row,
                                  std::function<void()> command = {});
// A themed label with its text centred.
tk::Label make_label(tk::Interpreter& interp, const WidgetRow& row);
// A plain single-selection list box (its scroll bar is a widget of its own).
tk::ListBox make_list_box(tk::Interpreter& interp, const WidgetRow& row);
// A themed table of rows (tk::TreeView) with headings only, several rows selectable; its
// columns are its owner's.
tk::TreeView make_tree_view(tk::Interpreter& interp, const WidgetRow& row);
// A plain multi-line text box without scroll bars.
tk::TextBox make_text_box(tk::Interpreter& interp, const WidgetRow& row);

// A themed vertical scroll bar, tied to no widget yet (see scroll_with).
tk::Widget make_scroll_bar(tk::Interpreter& interp, const WidgetRow& row);
// Ties a vertical scroll bar and the widget it scrolls to each other.
void scroll_with(const tk::Widget& scroll_bar, const tk::Widget& scrolled);

// The Tcl name of a widget's command (for buttons, bindings and menu items).
std::string command_name(const std::string& name);

// Runs `handler` with the pointer's screen position when the right mouse button is
// pressed over the widget.
void bind_right_button(const tk::Widget& widget, std::function<void(int x, int y)> handler);

}  // namespace quillmere
