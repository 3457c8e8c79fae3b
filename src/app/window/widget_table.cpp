// The main window's widget table.
#include "app/window/widget_table.h"

#include <array>

#include "quillmere_version.h"

namespace quillmere {
namespace {

using enum WidgetRole;
using enum WidgetKind;

// clang-format off
// role, id, kind, place {x, y, width, height}, text, initially checked (check buttons)
constexpr std::array<WidgetRow, kWidgetRoles> kWidgets = {{
    {file_list, "tk_list_box_m3jw7ahp", list_box, {17, 42, 499, 130}, ""},
    {rule_list, "tk_list_box_m3jw7v3q", tree_view, {17, 305, 301, 270}, ""},
    {import_files_button, "tk_button_m3jwdczw", button, {178, 0, 132, 30}, "导入文件"},
    {output_folder_button, "tk_button_m3jwdrr5", button, {549, 40, 132, 30}, "输出文件路径"},
    {clear_files_button, "tk_button_m3jwfp3m", button, {354, 0, 132, 30}, "清空文件列表"},
    {beside_sources_check, "tk_check_button_m3jwld34", check_button, {548, 80, 131, 30},
     "输出到源文件所在", true},
    {import_rules_button, "tk_button_m3jwop1a", button, {355, 306, 132, 30}, "导入规则"},
    {save_rules_button, "tk_button_m3jwpx0v", button, {358, 361, 132, 30}, "保存当前规则"},
    {find_box, "tk_text_m3jws3md", text_box, {539, 169, 242, 160}, ""},
    {find_caption, "tk_label_m3jwstcw", label, {604, 127, 146, 31}, "输入要查找的内容"},
    {replace_caption, "tk_label_m3jwttkr", label, {604, 353, 130, 30}, "输入要替换的内容"},
    {add_rule_button, "tk_button_m3jwwyms", button, {348, 429, 161, 30}, "添加规则合并保存"},
    {save_rules_as_button, "tk_button_m3jwyapr", button, {348, 480, 161, 30}, "规则另保存为"},
    {clear_rules_button, "tk_button_m3k5549l", button, {348, 533, 161, 30}, "清空规则列表"},
    {convert_button, "tk_button_m3jwz519", button, {639, 0, 124, 32}, "一键开始转换"},
    {replace_box, "tk_text_m3jx31pb", text_box, {539, 393, 242, 160}, ""},
    {version_label, "tk_label_m3jx3nvs", label, {646, 566, 147, 30}, "版本号：" QUILLMERE_VERSION_TEXT},
    {status_label, "tk_label_conversion_status", label, {355, 240, 132, 30}, "等待转换"},
    {plain_check, "tk_check_button_m3kbnzrz", check_button, {27, 201, 80, 30}, "普通式", true},
    {extended_check, "tk_check_button_m3kbogrh", check_button, {118, 201, 80, 30}, "扩展式", false},
    {pattern_check, "tk_check_button_m3kbosq4", check_button, {202, 201, 80, 30}, "正达式", false},
    {usage_button, "tk_button_m3mre811", button, {543, 565, 85, 30}, "使用说明"},
    {file_list_caption, "tk_label_m3nwl95j", label, {21, 12, 110, 30}, "要转换的文件列表"},
    {rule_list_caption, "tk_label_m3nwlykl", label, {0, 275, 200, 30}, "转换规则明细（0 条）"},
    {preview_button, "tk_button_preview", button, {497, 0, 130, 30}, "预览"},
    {output_folder_label, "tk_label_output_folder", label, {686, 40, 110, 30}, "未选择输出文件夹"},
    {file_list_scroll, "tk_scroll_bar_file_list", scroll_bar, {516, 42, 17, 130}, ""},
    {rule_list_scroll_bar, "tk_scrollbar_rule_list", scroll_bar, {319, 305, 17, 270}, ""},
    {match_case_check, "tk_check_button_match_case", check_button, {290, 201, 100, 30}, "区分大小写", true},
    {whole_word_check, "tk_check_button_whole_word", check_button, {396, 201, 90, 30}, "全词匹配", false},
    {settings_button, "tk_button_m4qsz7dv", button, {448, 566, 85, 30}, "设置…"},
}};
// clang-format on

// Every role has exactly its own row, so widget_row() can index the table.
constexpr bool rows_follow_the_roles() {
  // Compares each row's role value with its index. Because this runs in the static_assert below, a
  // row out of place stops the build instead of giving a wrong widget at run time.
  for (std::size_t i = 0; i < kWidgets.size(); ++i) {
    // If the rows of file_list_caption (22) and rule_list_caption (23) were swapped, index 22
    // would hold role 23 and this would return false.
    if (static_cast<std::size_t>(kWidgets[i].role) != i) return false;
  }
  // The array has exactly kWidgetRoles entries and every index matches its role, so each role has
  // exactly one row.
  return true;
}
// This holds the table and the WidgetRole enum in the same order; a new role needs its row at the
// same position.
static_assert(rows_follow_the_roles());

}  // namespace

// Returns a view over the static array, valid for the whole program and in the order of creation.
std::span<const WidgetRow> widget_table() noexcept {
  return kWidgets;
}

const WidgetRow& widget_row(WidgetRole role) noexcept {
  // The role's value is its row, as checked above, so WidgetRole::status_label (17) gives the row
  // whose text is "等待转换". The reference is to static storage and stays valid.
  return kWidgets[static_cast<std::size_t>(role)];
}

}  // namespace quillmere
