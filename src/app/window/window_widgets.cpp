// The main window's widgets, made from the widget table.
#include "app/window/window_widgets.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/window/widget_kinds.h"

namespace quillmere {
namespace {

bool takes_an_action(WidgetKind kind) {
  return kind == WidgetKind::button || kind == WidgetKind::check_button;
}

// The one action of the role; an action for a role that takes none, or a missing or
// second one, is a mistake in the binding table.
Action action_of(const WidgetRow& row, std::span<const RoleAction> actions) {
  const auto bound = [&](const RoleAction& entry) { return entry.role == row.role; };
  const auto found = std::ranges::count_if(actions, bound);
  const std::string id(row.id);
  if (!takes_an_action(row.kind)) {
    if (found != 0) throw std::logic_error("an action for a widget without one: " + id);
    return {};
  }
  if (found != 1) throw std::logic_error("not exactly one action for " + id);
  return std::ranges::find_if(actions, bound)->action;
}

// One point (or pixel, for a size in pixels) smaller than the other texts, so that the
// longest status texts ("规则已添加并保存到文件", "转换完成，失败 12 个") fit the status
// label's 132 pixels (at 96 DPI; label and font grow alike with the display).
void use_status_font(const tk::Label& label) {
  label.interp().eval(
      "font create QuillmereStatusFont {*}[font actual TkDefaultFont]\n"
      "set size [font actual TkDefaultFont -size]\n"
      "font configure QuillmereStatusFont -size [expr {$size < 0 ? $size + 1 : $size - 1}]\n"
      "unset size");
  label.configure("-font", "QuillmereStatusFont");
}

}  // namespace

WindowWidgets WindowWidgets::make(tk::Interpreter& interp, std::span<const RoleAction> actions) {
  // Checked first, so that a mistake makes no half a window.
  for (const WidgetRow& row : widget_table()) action_of(row, actions);
  WindowWidgets made;
  for (const WidgetRow& row : widget_table()) {
    AnyWidget& widget = made.widgets_[static_cast<std::size_t>(row.role)];
    switch (row.kind) {
      case WidgetKind::list_box:
        widget = make_list_box(interp, row);
        break;
      case WidgetKind::tree_view:
        widget = make_tree_view(interp, row);
        break;
      case WidgetKind::scroll_bar:
        widget = make_scroll_bar(interp, row);
        break;
      case WidgetKind::text_box:
        widget = make_text_box(interp, row);
        break;
      case WidgetKind::button:
        widget = make_button(interp, row, action_of(row, actions));
        break;
      case WidgetKind::check_button:
        widget = make_check_button(interp, row, action_of(row, actions));
        break;
      case WidgetKind::label:
        widget = make_label(interp, row);
        break;
    }
  }
  scroll_with(made.widget(WidgetRole::file_list_scroll), made.widget(WidgetRole::file_list));
  use_status_font(made.label(WidgetRole::status_label));
  return made;
}

const tk::Widget& WindowWidgets::widget(WidgetRole role) const {
  return std::visit([](const auto& widget) -> const tk::Widget& { return widget; },
                    widgets_[static_cast<std::size_t>(role)]);
}

}  // namespace quillmere
