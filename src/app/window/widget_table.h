// The main window's widget table: every widget's id, kind, place, text and initial
// state, in the order of creation, with the role each one plays in the window.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "tk/widget.h"

namespace quillmere {

// What a widget is for; listed in the order of creation, so a role's value is its row
// in the table.
enum class WidgetRole : std::size_t {
  file_list,
  rule_list,
  import_files_button,
  output_folder_button,
  clear_files_button,
  beside_sources_check,
  import_rules_button,
  save_rules_button,
  find_box,
  find_caption,
  replace_caption,
  add_rule_button,
  save_rules_as_button,
  clear_rules_button,
  convert_button,
  replace_box,
  version_label,
  status_label,
  plain_check,
  extended_check,
  pattern_check,
  usage_button,
  file_list_caption,
  rule_list_caption,
  preview_button,
  output_folder_label,
  file_list_scroll,
  rule_list_scroll_bar,
  match_case_check,
  whole_word_check,
  settings_button,
};

// How many roles there are: the number of rows of the table.
inline constexpr std::size_t kWidgetRoles =
    static_cast<std::size_t>(WidgetRole::settings_button) + 1;

// A tree view is a table of rows (the rule list); a scroll bar is a vertical one, tied to
// its list by the list's owner.
enum class WidgetKind { list_box, tree_view, scroll_bar, text_box, button, check_button, label };

struct WidgetRow {
  WidgetRole role;
  std::string_view id;  // the widget's Tcl path is "." + id
  WidgetKind kind;
  tk::Placement place;
  std::string_view text;  // empty for lists, scroll bars and text boxes
  bool checked = false;   // a check button's initial state
};

// Every widget of the window, in the order of creation.
std::span<const WidgetRow> widget_table() noexcept;

// The row of one role.
const WidgetRow& widget_row(WidgetRole role) noexcept;

}  // namespace quillmere
