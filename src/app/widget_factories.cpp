// One small factory per widget of the main window.
#include "app/widget_factories.h"

#include "app/widget_kinds.h"
#include "tk/file_drop.h"

namespace quillmere {

// The right-button handler is always bound. A drop target is registered only when on_drop_names is
// non-empty, so with an empty one the list takes no dropped files.
tk::ListBox create_tk_list_box_m3jw7ahp(tk::Interpreter& interp,
                                        std::function<void(int, int)> on_right_button,
                                        DroppedNames on_drop_names) {
  tk::ListBox list = make_list_box(interp, "tk_list_box_m3jw7ahp", {17, 42, 499, 130});
  bind_right_button(list, std::move(on_right_button));
  if (on_drop_names) tk::register_file_drop_target(list, std::move(on_drop_names));
  return list;
}

// This list box gets no handlers from its factory.
tk::ListBox create_tk_list_box_m3jw7v3q(tk::Interpreter& interp) {
  return make_list_box(interp, "tk_list_box_m3jw7v3q", {17, 305, 301, 270});
}

// Each button factory moves its Action into make_button, which ties it to the button under the
// widget name given.
tk::Widget create_tk_button_m3jwdczw(tk::Interpreter& interp, Action import_files) {
  return make_button(interp, "tk_button_m3jwdczw", "导入文件", {178, 0, 132, 30},
                     std::move(import_files));
}

tk::Widget create_tk_button_m3jwdrr5(tk::Interpreter& interp, Action set_output_path) {
  return make_button(interp, "tk_button_m3jwdrr5", "输出文件路径", {549, 40, 132, 30},
                     std::move(set_output_path));
}

tk::Widget create_tk_button_m3jwfp3m(tk::Interpreter& interp, Action clear_file_list) {
  return make_button(interp, "tk_button_m3jwfp3m", "清空文件列表", {354, 0, 132, 30},
                     std::move(clear_file_list));
}

// Unlike the button factories, the check-button factories take no action of their own.
tk::CheckButton create_tk_check_button_m3jwld34(tk::Interpreter& interp) {
  return make_check_button(interp, "tk_check_button_m3jwld34", "输出到源文件所在",
                           {548, 80, 131, 30}, true);
}

tk::Widget create_tk_button_m3jwop1a(tk::Interpreter& interp, Action load_rules) {
  return make_button(interp, "tk_button_m3jwop1a", "导入规则", {355, 306, 132, 30},
                     std::move(load_rules));
}

tk::Widget create_tk_button_m3jwpx0v(tk::Interpreter& interp, Action save_current_rules) {
  return make_button(interp, "tk_button_m3jwpx0v", "保存当前规则", {358, 361, 132, 30},
                     std::move(save_current_rules));
}

// Both text boxes are made alike and differ only in name and placement.
tk::TextBox create_tk_text_m3jws3md(tk::Interpreter& interp) {
  return make_text_box(interp, "tk_text_m3jws3md", {539, 169, 242, 160});
}

tk::Label create_tk_label_m3jwstcw(tk::Interpreter& interp) {
  return make_label(interp, "tk_label_m3jwstcw", "输入要查找的内容", {604, 127, 146, 31});
}

tk::Label create_tk_label_m3jwttkr(tk::Interpreter& interp) {
  return make_label(interp, "tk_label_m3jwttkr", "输入要替换的内容", {604, 353, 130, 30});
}

tk::Widget create_tk_button_m3jwwyms(tk::Interpreter& interp, Action add_rule_to_config) {
  return make_button(interp, "tk_button_m3jwwyms", "添加规则合并保存", {348, 429, 161, 30},
                     std::move(add_rule_to_config));
}

tk::Widget create_tk_button_m3jwyapr(tk::Interpreter& interp, Action save_rules) {
  return make_button(interp, "tk_button_m3jwyapr", "规则另保存为", {348, 480, 161, 30},
                     std::move(save_rules));
}

tk::Widget create_tk_button_m3k5549l(tk::Interpreter& interp, Action clear_rules_list) {
  return make_button(interp, "tk_button_m3k5549l", "清空规则列表", {348, 533, 161, 30},
                     std::move(clear_rules_list));
}

tk::Widget create_tk_button_m3jwz519(tk::Interpreter& interp, Action apply_rules) {
  return make_button(interp, "tk_button_m3jwz519", "一键开始转换", {639, 0, 124, 32},
                     std::move(apply_rules));
}

tk::TextBox create_tk_text_m3jx31pb(tk::Interpreter& interp) {
  return make_text_box(interp, "tk_text_m3jx31pb", {539, 393, 242, 160});
}

tk::Label create_tk_label_m3jx3nvs(tk::Interpreter& interp) {
  return make_label(interp, "tk_label_m3jx3nvs", "版本号：1.9.85.10.18", {646, 566, 147, 30});
}

// font create fails on a name that already exists, so this factory can run only once per
// interpreter, unlike the report window, which checks font names first.
tk::Label create_tk_label_conversion_status(tk::Interpreter& interp) {
  tk::Label label =
      make_label(interp, "tk_label_conversion_status", "等待转换", {355, 240, 132, 30});
  // One point (or pixel, for a size in pixels) smaller than the other texts, so that the longest status texts
  // ("规则已添加并保存到文件", "转换完成，失败 12 个") fit the label's 132 pixels.
  interp.eval(
      "font create QuillmereStatusFont {*}[font actual TkDefaultFont]\n"
      "set size [font actual TkDefaultFont -size]\n"
      "font configure QuillmereStatusFont -size [expr {$size < 0 ? $size + 1 : $size - 1}]\n"
      "unset size");
  // The label can name the font only after the script above has created it.
  label.configure("-font", "QuillmereStatusFont");
  return label;
}

// The three check-button factories below differ only in name, caption, placement and their last
// argument.
tk::CheckButton create_tk_check_button_m3kbnzrz(tk::Interpreter& interp) {
  return make_check_button(interp, "tk_check_button_m3kbnzrz", "普通式", {27, 201, 80, 30}, true);
}

tk::CheckButton create_tk_check_button_m3kbogrh(tk::Interpreter& interp) {
  return make_check_button(interp, "tk_check_button_m3kbogrh", "扩展式", {118, 201, 80, 30}, false);
}

tk::CheckButton create_tk_check_button_m3kbosq4(tk::Interpreter& interp) {
  return make_check_button(interp, "tk_check_button_m3kbosq4", "正达式", {202, 201, 80, 30}, false);
}

// The usage action comes in from the caller; the factory only ties it to the button.
tk::Widget create_tk_button_m3mre811(tk::Interpreter& interp, Action open_usage_url) {
  return make_button(interp, "tk_button_m3mre811", "使用说明", {543, 565, 85, 30},
                     std::move(open_usage_url));
}

// The two remaining labels carry only fixed captions and take no handlers.
tk::Label create_tk_label_m3nwl95j(tk::Interpreter& interp) {
  return make_label(interp, "tk_label_m3nwl95j", "要转换的文件列表", {21, 12, 110, 30});
}

tk::Label create_tk_label_m3nwlykl(tk::Interpreter& interp) {
  return make_label(interp, "tk_label_m3nwlykl", "转换规则明细", {0, 275, 128, 30});
}

}  // namespace quillmere
