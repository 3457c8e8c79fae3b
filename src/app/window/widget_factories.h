// One small factory per widget of the main window: each creates its widget with the id and
// text of its row in the widget table, places it there and returns it. Listed in the order
// of creation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

using Action = std::function<void()>;

using DroppedNames = std::function<void(const std::vector<std::string>& names)>;

// The file list; it takes the right mouse button and dropped files from the start (no
// drops when on_drop_names is empty).
tk::ListBox create_tk_list_box_m3jw7ahp(tk::Interpreter& interp,
                                        std::function<void(int x, int y)> on_right_button,
                                        DroppedNames on_drop_names);
// The rule list.
tk::ListBox create_tk_list_box_m3jw7v3q(tk::Interpreter& interp);
tk::Widget create_tk_button_m3jwdczw(tk::Interpreter& interp, Action import_files);
tk::Widget create_tk_button_m3jwdrr5(tk::Interpreter& interp, Action set_output_path);
tk::Widget create_tk_button_m3jwfp3m(tk::Interpreter& interp, Action clear_file_list);
tk::CheckButton create_tk_check_button_m3jwld34(tk::Interpreter& interp, Action on_click);
tk::Widget create_tk_button_m3jwop1a(tk::Interpreter& interp, Action load_rules);
tk::Widget create_tk_button_m3jwpx0v(tk::Interpreter& interp, Action save_current_rules);
// The find box.
tk::TextBox create_tk_text_m3jws3md(tk::Interpreter& interp);
tk::Label create_tk_label_m3jwstcw(tk::Interpreter& interp);
tk::Label create_tk_label_m3jwttkr(tk::Interpreter& interp);
tk::Widget create_tk_button_m3jwwyms(tk::Interpreter& interp, Action add_rule_to_config);
tk::Widget create_tk_button_m3jwyapr(tk::Interpreter& interp, Action save_rules);
tk::Widget create_tk_button_m3k5549l(tk::Interpreter& interp, Action clear_rules_list);
tk::Widget create_tk_button_m3jwz519(tk::Interpreter& interp, Action apply_rules);
// The replace box.
tk::TextBox create_tk_text_m3jx31pb(tk::Interpreter& interp);
tk::Label create_tk_label_m3jx3nvs(tk::Interpreter& interp);
tk::Label create_tk_label_conversion_status(tk::Interpreter& interp);
tk::CheckButton create_tk_check_button_m3kbnzrz(tk::Interpreter& interp, Action on_click);
tk::CheckButton create_tk_check_button_m3kbogrh(tk::Interpreter& interp, Action on_click);
// "正达式": the pattern flag of the conversion.
tk::CheckButton create_tk_check_button_m3kbosq4(tk::Interpreter& interp, Action on_click);
tk::Widget create_tk_button_m3mre811(tk::Interpreter& interp, Action open_usage_url);
tk::Label create_tk_label_m3nwl95j(tk::Interpreter& interp);
tk::Label create_tk_label_m3nwlykl(tk::Interpreter& interp);

}  // namespace quillmere
