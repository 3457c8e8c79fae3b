// The window's words for its rule table: the caption with the count of rules, a rule's
// cells (its switch, its texts on one line, the marks of its options, its count), its
// whole description for the tooltip, the edit dialog's and the commands' texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/failure.h"
#include "engine/rule.h"

namespace quillmere {

// "转换规则明细（N 条）".
std::string rule_table_caption(std::size_t rules);

// The 启用 cell: "☑" for a rule that is on, "☐" for one that is off.
std::string_view enabled_mark(bool enabled);
// A text on one line: every line break (CR LF, LF or CR) shown as "↵".
std::string one_line(std::string_view text);
// The 选项 cell: a mark for each option that is not its default, in this order: the
// rule's own mode ("普", "扩", "正"), case-insensitive ("Aa"), whole words ("词"),
// deleting ("删"), a comment ("注"). Empty for a rule with none.
std::string option_marks(const Rule& rule);
// The count cell: the replacements, digits grouped ("1,234"); empty when not counted.
std::string count_cell(std::optional<std::size_t> count);

// The whole rule, one line a member: find, replace (or that it deletes), its mode or that
// it follows the window's, case and whole words, switched off, its comment, and its
// replacements in the last preview or run. Cut after `limit` characters.
std::string rule_tooltip(const Rule& rule, std::optional<std::size_t> count, std::size_t limit);

// The question for an empty replace box.
inline constexpr std::string_view kDeleteQuestionTitle = "删除匹配的文字";
inline constexpr std::string_view kDeleteQuestion = "替换内容为空：要删除所有匹配的文字吗？";
// A rule refused when it is added or edited: its pattern or escapes cannot be used.
inline constexpr std::string_view kUnusableRuleTitle = "规则无效";
std::string unusable_rule_text(const FailureCause& cause);

// The edit dialog.
inline constexpr std::string_view kEditDialogTitle = "编辑规则";
inline constexpr std::string_view kFollowWindowMode = "跟随窗口";

// The statuses of the table's commands.
std::string switched_status(std::size_t rules, bool on);  // "已启用 N 条规则" / "已停用 N 条规则"
std::string moved_status(std::size_t rules, bool up);  // "已上移 N 条规则" / "已下移 N 条规则"
std::string edited_status(std::size_t index);  // "第 N 条规则已修改并保存", N from 1
inline constexpr std::string_view kUndoneStatus = "已撤销上一步对规则列表的修改";
inline constexpr std::string_view kNothingToUndoStatus = "没有可以撤销的修改";
std::string deleted_status(std::size_t rules);  // "已删除 N 条规则"
// A change of the table that the file did not take because another writer changed the file:
// the list took the file's rules in instead.
std::string change_took_in_file_status(const std::string& path, std::size_t rules);

}  // namespace quillmere
