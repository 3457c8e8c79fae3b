// The kinds of widget the window is made of.
#include "app/window/widget_kinds.h"

#include <vector>

#include "app/window/window_geometry.h"
#include "tk/main_window.h"

namespace quillmere {
namespace {

// Prefixes the row's id with ".", the main window's path, so every widget becomes a direct child
// of the main window; the id "tk_label_m3jx3nvs" gives the path ".tk_label_m3jx3nvs".
std::string path_of(const WidgetRow& row) {
  std::string path = ".";
  path += row.id;
  return path;
}

// At its row's place, scaled to the display's resolution.
tk::Widget placed(tk::Widget widget, const tk::Placement& at) {
  // The resolution is read from the widget's own interpreter each time a widget is placed, so the
  // table's numbers are converted here and nowhere else.
  widget.place(scaled(at, tk::screen_dpi(widget.interp())));
  return widget;
}

}  // namespace

// All commands share one Tcl namespace, so "close_window" becomes
// "::quillmere::command::close_window". Buttons pass their row id, which gives each button a
// command of its own.
std::string command_name(const std::string& name) {
  return "::quillmere::command::" + name;
}

tk::Widget make_button(tk::Interpreter& interp, const WidgetRow& row,
                       std::function<void()> command) {
  // The C++ action is registered as a Tcl command before the widget exists, and the word returned
  // goes into -command, so a press calls back into `command`.
  const std::string command_word =
      tk::bind_action(interp, command_name(std::string(row.id)), std::move(command));
  return placed(tk::create_widget(
                    interp, "ttk::button", path_of(row),
                    {"-text", std::string(row.text), "-takefocus", "0", "-command", command_word}),
                row.place);
}

tk::CheckButton make_check_button(tk::Interpreter& interp, const WidgetRow& row,
                                  std::function<void()> command) {
  // The button's state lives in a Tcl variable named after its id, such as
  // "::quillmere::checked::tk_check_button_m3kbnzrz"; the returned CheckButton keeps that name to
  // read and set the state.
  const std::string variable = std::string("::quillmere::checked::").append(row.id);
  // Tcl cannot set a variable in a namespace that does not exist, so the namespace is made first;
  // evaluating this again for the next button changes nothing.
  interp.eval("namespace eval ::quillmere::checked {}");
  // Setting the variable before the widget is made lets the button show its row's initial state,
  // since "1" and "0" match -onvalue and -offvalue.
  interp.set_var(variable, row.checked ? "1" : "0");
  std::vector<std::string> options = {"-text",     std::string(row.text), "-takefocus", "0",
                                      "-variable", variable,              "-onvalue",   "1",
                                      "-offvalue", "0"};
  // An empty std::function leaves -command out, so a click only toggles the variable.
  if (command) {
    options.push_back("-command");
    options.push_back(tk::bind_action(interp, command_name(std::string(row.id)), std::move(command)));
  }
  tk::Widget widget = tk::create_widget(interp, "ttk::checkbutton", path_of(row), options);
  return tk::CheckButton(placed(widget, row.place), variable);
}

tk::Label make_label(tk::Interpreter& interp, const WidgetRow& row) {
  return tk::Label(placed(tk::create_widget(interp, "ttk::label", path_of(row),
                                            {"-text", std::string(row.text), "-anchor", "center",
                                             "-justify", "center"}),
                          row.place));
}

tk::ListBox make_list_box(tk::Interpreter& interp, const WidgetRow& row) {
  // The two lists keep their selections apart: choosing a row in one does not clear the
  // other's, as it would if both took part in the X selection.
  return tk::ListBox(placed(tk::create_widget(interp, "listbox", path_of(row),
                                              {"-selectmode", "browse", "-exportselection", "0"}),
                            row.place));
}

tk::TreeView make_tree_view(tk::Interpreter& interp, const WidgetRow& row) {
  return tk::TreeView(placed(tk::create_widget(interp, "ttk::treeview", path_of(row),
                                               {"-show", "headings", "-selectmode", "extended"}),
                             row.place));
}

tk::Widget make_scroll_bar(tk::Interpreter& interp, const WidgetRow& row) {
  return placed(tk::create_widget(interp, "ttk::scrollbar", path_of(row), {"-orient", "vertical"}),
                row.place);
}

tk::TextBox make_text_box(tk::Interpreter& interp, const WidgetRow& row) {
  tk::TextBox box(placed(tk::create_widget(interp, "text", path_of(row), {}), row.place));
  // Ctrl+A selects the whole text (the text class would move to the line start).
  for (const char* keys : {"<Control-a>", "<Control-A>"}) {
    // "end-1c" leaves out the newline that a text widget always keeps at its end, and "break"
    // stops the class binding from running after this one.
    box.bind(keys, "%W tag add sel 1.0 end-1c; %W mark set insert end; break");
  }
  return box;
}

void scroll_with(const tk::Widget& scroll_bar, const tk::Widget& scrolled) {
  // Both directions are needed: dragging the bar calls the widget's yview, and scrolling the
  // widget reports its visible fraction to the bar's set.
  scroll_bar.configure("-command", scrolled.path() + " yview");
  scrolled.configure("-yscrollcommand", scroll_bar.path() + " set");
}

void bind_right_button(const tk::Widget& widget, std::function<void(int x, int y)> handler) {
  // The leading "." of the path is dropped, so ".tk_list_box_m3jw7v3q" gives
  // "::quillmere::command::tk_list_box_m3jw7v3q_right_button", one command per widget.
  const std::string name = command_name(widget.path().substr(1) + "_right_button");
  widget.interp().create_command(name, [handler = std::move(handler)](const tk::CommandArgs& args) {
    // The two arguments are the %X and %Y screen coordinates substituted by the binding below; the
    // command's Tcl result is an empty string.
    handler(std::stoi(args.at(0)), std::stoi(args.at(1)));
    return std::string();
  });
  widget.bind("<Button-3>", name + " %X %Y");
}

}  // namespace quillmere
