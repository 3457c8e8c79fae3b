// One small factory per widget of the main window, each reading its row of the widget table.
#include "app/window/widget_factories.h"

#include "app/window/widget_kinds.h"
#include "app/window/widget_table.h"
#include "tk/file_drop.h"

namespace quillmere {

tk::ListBox create_tk_list_box_m3jw7ahp(tk::Interpreter& interp,
                                        std::function<void(int, int)> on_right_button,
                                        DroppedNames on_drop_names) {
  // The list's place and options come from its row in the widget table; the handler is then bound
  // to the right mouse button.
  tk::ListBox list = make_list_box(interp, widget_row(WidgetRole::file_list));
  bind_right_button(list, std::move(on_right_button));
  // An empty on_drop_names callback registers no drop target at all.
  if (on_drop_names) tk::register_file_drop_target(list, std::move(on_drop_names));
  return list;
}

tk::ListBox create_tk_list_box_m3jw7v3q(tk::Interpreter& interp) {
  // The rule list takes no handlers; only its table row shapes it.
  return make_list_box(interp, widget_row(WidgetRole::rule_list));
}

tk::Widget create_tk_button_m3jwdczw(tk::Interpreter& interp, Action import_files) {
  // Each button factory passes its Action on to make_button unchanged, and the button's row
  // decides its text and place.
  return make_button(interp, widget_row(WidgetRole::import_files_button), std::move(import_files));
}

tk::Widget create_tk_button_m3jwdrr5(tk::Interpreter& interp, Action set_output_path) {
  return make_button(interp, widget_row(WidgetRole::output_folder_button),
                     std::move(set_output_path));
}

tk::Widget create_tk_button_m3jwfp3m(tk::Interpreter& interp, Action clear_file_list) {
  return make_button(interp, widget_row(WidgetRole::clear_files_button),
                     std::move(clear_file_list));
}

tk::CheckButton create_tk_check_button_m3jwld34(tk::Interpreter& interp, Action on_click) {
  // This box's state is read by show_output_folder, conversion_options, copies_have_a_place and
  // save_settings to tell whether copies go beside their sources.
  return make_check_button(interp, widget_row(WidgetRole::beside_sources_check),
                           std::move(on_click));
}

tk::Widget create_tk_button_m3jwop1a(tk::Interpreter& interp, Action load_rules) {
  return make_button(interp, widget_row(WidgetRole::import_rules_button), std::move(load_rules));
}

tk::Widget create_tk_button_m3jwpx0v(tk::Interpreter& interp, Action save_current_rules) {
  return make_button(interp, widget_row(WidgetRole::save_rules_button),
                     std::move(save_current_rules));
}

tk::TextBox create_tk_text_m3jws3md(tk::Interpreter& interp) {
  // The replace box further down is made the same way from its own row.
  return make_text_box(interp, widget_row(WidgetRole::find_box));
}

tk::Label create_tk_label_m3jwstcw(tk::Interpreter& interp) {
  return make_label(interp, widget_row(WidgetRole::find_caption));
}

tk::Label create_tk_label_m3jwttkr(tk::Interpreter& interp) {
  return make_label(interp, widget_row(WidgetRole::replace_caption));
}

tk::Widget create_tk_button_m3jwwyms(tk::Interpreter& interp, Action add_rule_to_config) {
  return make_button(interp, widget_row(WidgetRole::add_rule_button),
                     std::move(add_rule_to_config));
}

tk::Widget create_tk_button_m3jwyapr(tk::Interpreter& interp, Action save_rules) {
  return make_button(interp, widget_row(WidgetRole::save_rules_as_button), std::move(save_rules));
}

tk::Widget create_tk_button_m3k5549l(tk::Interpreter& interp, Action clear_rules_list) {
  return make_button(interp, widget_row(WidgetRole::clear_rules_button),
                     std::move(clear_rules_list));
}

tk::Widget create_tk_button_m3jwz519(tk::Interpreter& interp, Action apply_rules) {
  return make_button(interp, widget_row(WidgetRole::convert_button), std::move(apply_rules));
}

tk::TextBox create_tk_text_m3jx31pb(tk::Interpreter& interp) {
  return make_text_box(interp, widget_row(WidgetRole::replace_box));
}

tk::Label create_tk_label_m3jx3nvs(tk::Interpreter& interp) {
  return make_label(interp, widget_row(WidgetRole::version_label));
}

tk::Label create_tk_label_conversion_status(tk::Interpreter& interp) {
  // The label is first built from its row, and its font is swapped afterwards.
  tk::Label label = make_label(interp, widget_row(WidgetRole::status_label));
  // One point (or pixel, for a size in pixels) smaller than the other texts, so that the
  // longest status texts ("规则已添加并保存到文件", "转换完成，失败 12 个") fit the label's
  // 132 pixels (at 96 DPI; label and font grow alike with the display).
  interp.eval(
      "font create QuillmereStatusFont {*}[font actual TkDefaultFont]\n"
      "set size [font actual TkDefaultFont -size]\n"
      "font configure QuillmereStatusFont -size [expr {$size < 0 ? $size + 1 : $size - 1}]\n"
      "unset size");
  // The label refers to the named font, so any later change to QuillmereStatusFont would show on
  // it as well.
  label.configure("-font", "QuillmereStatusFont");
  return label;
}

// This is the first of the three mode boxes that kModeBoxes pairs with plain, extended and
// pattern. The next two factories make the other two boxes the same way.
tk::CheckButton create_tk_check_button_m3kbnzrz(tk::Interpreter& interp, Action on_click) {
  return make_check_button(interp, widget_row(WidgetRole::plain_check), std::move(on_click));
}

tk::CheckButton create_tk_check_button_m3kbogrh(tk::Interpreter& interp, Action on_click) {
  return make_check_button(interp, widget_row(WidgetRole::extended_check), std::move(on_click));
}

tk::CheckButton create_tk_check_button_m3kbosq4(tk::Interpreter& interp, Action on_click) {
  return make_check_button(interp, widget_row(WidgetRole::pattern_check), std::move(on_click));
}

tk::Widget create_tk_button_m3mre811(tk::Interpreter& interp, Action open_usage_url) {
  return make_button(interp, widget_row(WidgetRole::usage_button), std::move(open_usage_url));
}

tk::Label create_tk_label_m3nwl95j(tk::Interpreter& interp) {
  // Captions take no handlers; their text and place come only from their table row.
  return make_label(interp, widget_row(WidgetRole::file_list_caption));
}

tk::Label create_tk_label_m3nwlykl(tk::Interpreter& interp) {
  return make_label(interp, widget_row(WidgetRole::rule_list_caption));
}

}  // namespace quillmere
