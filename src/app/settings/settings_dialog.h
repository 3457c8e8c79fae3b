// The settings dialog "设置": one line per row of a settings table (settings_rows.h), its
// label and its control, then 确定 and 取消. 确定 hands the values as they stand to the
// owner and closes the dialog; 取消 and the close box close it and change nothing.
//
// There is one dialog at a time, named ".settings", over the main window.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "app/settings/settings_rows.h"
#include "tk/interpreter.h"
#include "tk/widget.h"

namespace quillmere {

class SettingsDialog {
 public:
  // Opens the dialog with the rows' values as `values` has them (or their defaults).
  SettingsDialog(tk::Interpreter& interp, std::span<const SettingRow> rows,
                 const SettingValues& values, std::function<void(SettingValues)> accepted);
  // Destroys the dialog if it is still there.
  ~SettingsDialog();
  SettingsDialog(const SettingsDialog&) = delete;
  SettingsDialog& operator=(const SettingsDialog&) = delete;

  bool is_open() const noexcept { return open_; }
  void raise() const;
  // 确定: the values of every row, then the dialog closes.
  void accept();
  // 取消.
  void close();

  // The widgets, for those who drive the dialog: the control of row `index` (a read-only
  // ttk::combobox, a ttk::checkbutton or a ttk::entry), and the two buttons.
  const tk::Widget& window() const noexcept { return window_; }
  tk::Widget control(std::size_t index) const;
  tk::Widget ok_button() const;
  tk::Widget cancel_button() const;

 private:
  // The value row `index` shows now.
  std::string shown_value(std::size_t index) const;

  tk::Interpreter& interp_;
  std::span<const SettingRow> rows_;
  std::function<void(SettingValues)> accepted_;
  tk::Widget window_;
  bool open_ = true;
};

}  // namespace quillmere
