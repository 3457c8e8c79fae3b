// The main window's widgets: made in one loop over the widget table, kept in an array
// indexed by role, each button and check button bound to its action by a (role, action)
// table.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <variant>

#include "app/window/widget_table.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

using Action = std::function<void()>;

// What pressing a button, or clicking a check button, of one role does.
struct RoleAction {
  WidgetRole role;
  Action action;
};

class WindowWidgets {
 public:
  WindowWidgets() = default;  // no widgets until made

  // Makes every widget of the table in its order, of its kind, with its id, place, text
  // and initial state. Every button and check button runs its action from `actions`,
  // which holds exactly one for each of them (else std::logic_error, and nothing is made).
  static WindowWidgets make(tk::Interpreter& interp, std::span<const RoleAction> actions);

  // The widget of a role, as a plain widget or as the kind its row says it is. Asking for
  // another kind throws std::bad_variant_access.
  const tk::Widget& widget(WidgetRole role) const;
  const tk::ListBox& list_box(WidgetRole role) const { return get<tk::ListBox>(role); }
  const tk::TreeView& tree_view(WidgetRole role) const { return get<tk::TreeView>(role); }
  const tk::TextBox& text_box(WidgetRole role) const { return get<tk::TextBox>(role); }
  const tk::Label& label(WidgetRole role) const { return get<tk::Label>(role); }
  const tk::CheckButton& check_button(WidgetRole role) const { return get<tk::CheckButton>(role); }

 private:
  // Buttons and scroll bars are plain widgets; the other kinds have handles of their own.
  using AnyWidget =
      std::variant<tk::Widget, tk::ListBox, tk::TreeView, tk::TextBox, tk::Label, tk::CheckButton>;

  template <typename Kind>
  const Kind& get(WidgetRole role) const {
    return std::get<Kind>(widgets_[static_cast<std::size_t>(role)]);
  }

  std::array<AnyWidget, kWidgetRoles> widgets_;
};

}  // namespace quillmere
