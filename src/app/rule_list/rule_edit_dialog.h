// The edit dialog of one rule ("编辑规则"): find and replace (multi-line), 方式 (跟随窗口 /
// 普通式 / 扩展式 / 正达式), 区分大小写, 全词匹配, 删除匹配的文字, 启用, 备注, with 确定 and 取消.
//
// A window of its own over the main window that holds the pointer and the keys while it is
// open (so the list stays as it was when it opened), without waiting in a loop of its own:
// 确定 hands the rule as the fields say to the owner, who keeps the dialog open by
// refusing it. Ctrl+Return is 确定, Escape 取消.
#pragma once

#include <functional>

#include "engine/rule.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

class RuleEditDialog {
 public:
  // `accept` gets the rule as the fields say (its texts trimmed, a deleting rule's replace
  // text empty, its unknown members as they were) and answers whether the dialog may
  // close. The dialog goes once 取消 is pressed or the window is closed.
  RuleEditDialog(tk::Interpreter& interp, const Rule& rule, std::function<bool(Rule)> accept);
  ~RuleEditDialog();
  RuleEditDialog(const RuleEditDialog&) = delete;
  RuleEditDialog& operator=(const RuleEditDialog&) = delete;

  bool is_open() const;
  // 确定 and 取消.
  void ok();
  void cancel();

  // The fields, for those who drive the dialog: the window ".rule_edit" and its widgets.
  const tk::Widget& window() const noexcept { return window_; }
  const tk::TextBox& find_box() const noexcept { return find_; }
  const tk::TextBox& replace_box() const noexcept { return replace_; }
  // A read-only combobox whose values are 跟随窗口, 普通式, 扩展式, 正达式.
  const tk::Widget& mode_box() const noexcept { return mode_; }
  const tk::CheckButton& match_case() const noexcept { return match_case_; }
  const tk::CheckButton& whole_word() const noexcept { return whole_word_; }
  const tk::CheckButton& deletes() const noexcept { return deletes_; }
  const tk::CheckButton& enabled() const noexcept { return enabled_; }
  const tk::Widget& comment_entry() const noexcept { return comment_; }
  void set_comment(const std::string& text) const;
  const tk::Widget& ok_button() const noexcept { return ok_button_; }
  const tk::Widget& cancel_button() const noexcept { return cancel_button_; }

 private:
  Rule fields() const;

  tk::Interpreter& interp_;
  Rule rule_;
  std::function<bool(Rule)> accept_;
  tk::Widget window_;
  tk::TextBox find_;
  tk::TextBox replace_;
  tk::Widget mode_;
  tk::CheckButton match_case_;
  tk::CheckButton whole_word_;
  tk::CheckButton deletes_;
  tk::CheckButton enabled_;
  tk::Widget comment_;
  tk::Widget ok_button_;
  tk::Widget cancel_button_;
};

}  // namespace quillmere
