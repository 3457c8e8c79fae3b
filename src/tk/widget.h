// Handles to Tk widgets: the path name and the interpreter, with the few operations the
// window needs. A handle does not own its widget; copies name the same widget.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tk/interpreter.h"

namespace quillmere::tk {

// Absolute position and size in pixels inside the parent.
struct Placement {
  int x;
  int y;
  int width;
  int height;
};

class Widget {
 public:
  Widget() = default;  // names no widget until assigned
  Widget(Interpreter& interp, std::string path) : interp_(&interp), path_(std::move(path)) {}

  const std::string& path() const noexcept { return path_; }
  Interpreter& interp() const noexcept { return *interp_; }

  // The widget command with these words after the path.
  template <typename... Words>
  std::string call(const Words&... words) const {
    return interp_->call(path_, words...);
  }
  void configure(const std::string& option, std::string_view value) const;
  std::string cget(const std::string& option) const;
  void place(const Placement& at) const;
  // Binds an event sequence to a command, replacing earlier bindings of the sequence.
  void bind(const std::string& sequence, const std::string& script) const;

 protected:
  Interpreter* interp_ = nullptr;
  std::string path_;
};

// Creates a widget: `kind` is the creating command ("ttk::button", "listbox", ...).
Widget create_widget(Interpreter& interp, const std::string& kind, const std::string& path,
                     const std::vector<std::string>& options);

// Makes a Tcl command that runs the action; returns the command's name for -command.
std::string bind_action(Interpreter& interp, const std::string& name, std::function<void()> action);

class ListBox : public Widget {
 public:
  ListBox() = default;
  explicit ListBox(const Widget& w) : Widget(w) {}

  std::vector<std::string> rows() const;
  void append(std::string_view row) const;
  // Appends the rows in order, many in one call of the list's command.
  void append_all(const std::vector<std::string>& rows) const;
  // Inserts the row before row `index`; at the end when `index` is the number of rows.
  void insert(std::size_t index, std::string_view row) const;
  void remove(std::size_t index) const;
  void clear() const;
  // The first selected row, if any.
  std::optional<std::size_t> selected_index() const;
};

// One row of a tree view shown as a table: the texts of its columns, in order, and the
// tags that style it.
struct TreeRow {
  std::vector<std::string> values;
  std::vector<std::string> tags;
};

// A ttk::treeview used as a table of rows: its items are top-level, named "r0", "r1", ...
// by their row, in order.
class TreeView : public Widget {
 public:
  TreeView() = default;
  explicit TreeView(const Widget& w) : Widget(w) {}

  static std::string item_of(std::size_t index) {
    std::string item(1, 'r');
    return item.append(std::to_string(index));
  }
  std::size_t size() const;
  // Every row anew (the selection goes).
  void set_rows(const std::vector<TreeRow>& rows) const;
  void append(const TreeRow& row) const;
  // Row `index` (less than size()) shows `row` now.
  void set_row(std::size_t index, const TreeRow& row) const;
  // The texts of row `index`'s columns.
  std::vector<std::string> values(std::size_t index) const;
  // The selected rows, in order.
  std::vector<std::size_t> selected_indices() const;
  // Exactly these rows are selected; the first one has the focus and is scrolled into sight.
  void select(const std::vector<std::size_t>& indices) const;
  // The row at a point of the widget (in pixels inside it), if any.
  std::optional<std::size_t> row_at(int y) const;
};

class TextBox : public Widget {
 public:
  TextBox() = default;
  explicit TextBox(const Widget& w) : Widget(w) {}

  // The whole content, without the newline Tk keeps after the last character.
  std::string content() const;
  void set_content(std::string_view text) const;
  void clear() const;
};

class Label : public Widget {
 public:
  Label() = default;
  explicit Label(const Widget& w) : Widget(w) {}

  void set_text(std::string_view text) const { configure("-text", text); }
};

// A check button with its own global variable, holding "1" when on and "0" when off.
class CheckButton : public Widget {
 public:
  CheckButton() = default;
  CheckButton(const Widget& w, std::string variable) : Widget(w), variable_(std::move(variable)) {}

  bool is_on() const;
  void set_on(bool on) const;

 private:
  std::string variable_;
};

// A pop-up menu without a tear-off entry.
class Menu : public Widget {
 public:
  Menu() = default;
  explicit Menu(const Widget& w) : Widget(w) {}

  void add_command(std::string_view label, const std::string& command) const;
  // A line between groups of entries; it takes an index of its own.
  void add_separator() const;
  // Entry `index` (from 0, in the order added) can be chosen, or is greyed.
  void enable_entry(std::size_t index, bool enabled) const;
  // Posts the menu at a screen position; the pointer grab is released once it has closed.
  void popup_at(int screen_x, int screen_y) const;
};

Menu create_menu(Interpreter& interp, const std::string& path);

}  // namespace quillmere::tk
