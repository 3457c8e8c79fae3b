// The window's words for its rule list and rule files.
#include "messages/rule_list_texts.h"

#include "messages/chinese_conversion_text.h"
#include "messages/failure_text.h"
#include "messages/rule_file_text.h"

namespace quillmere {

namespace {

// The shared phrase used by the taken-in, changed-backup, rule-added and delete statuses.
std::string changed_by_another_text(const std::string& path) {
  return path + " 已被其他窗口或编辑器改动";
}

}  // namespace

std::string default_file_not_created_line(const std::string& problem) {
  return "无法创建默认规则文件: " + problem;
}

std::string default_file_unreadable_line(const std::string& problem) {
  return "无法读取默认规则文件: " + problem;
}

BoxText broken_default_file_box(const std::optional<std::string>& backup,
                                const std::string& backup_problem, const std::string& problem) {
  std::string text = "配置文件格式错误";
  // With a backup path the box names it; otherwise it shows backup_problem in parentheses and says
  // another backup is made before the file is written.
  if (backup) {
    text += "，原文件已备份到 " + *backup;
  } else {
    text += "，原文件暂未能备份（" + backup_problem + "），在写入该文件之前会再次备份";
  }
  // The problem's words follow on a new line after the explanation.
  return {"错误", text + "\n" + problem};
}

BoxText recorded_file_failed_box(const std::string& problem) {
  return {"错误", "加载规则文件失败: " + problem};
}

std::string read_only_line(std::string_view status, const std::string& path) {
  return std::string(status) + ": " + read_only_text(path);
}

BoxText read_only_box(const std::string& path) {
  return {"规则文件只读", read_only_text(path) + "，规则列表也没有改动。"};
}

BoxText changed_file_question(const std::string& path) {
  return {"规则文件已被改动",
          path + " 在本窗口上次读写之后被其他窗口或编辑器改动过，其中的规则与规则列表不同。\n\n"
                 "是：载入文件中的规则，替换规则列表（不写文件）\n"
                 "否：先把文件备份为 " + path + ".bak，再把规则列表写入文件"};
}

BoxText save_failed_box(const std::string& problem) {
  return {"保存错误", "无法保存规则: " + problem};
}

std::string save_failed_status(bool read_only) {
  return read_only ? "规则保存失败：规则文件是只读的" : "规则保存失败";
}

SaveReport save_report(const std::string& path, const RuleSaveOutcome& outcome) {
  // By default the report is just the success status, with no line and no notice.
  SaveReport report{"规则保存成功", std::nullopt, std::nullopt};
  // The branches exclude one another, so their order decides which report wins when the outcome
  // sets several. When the save took in the file's rules, the count is the number of rules taken
  // from the file.
  if (outcome.kind == RuleSaveOutcome::Kind::taken_in) {
    report.status = changed_by_another_text(path) + "，已将其中的 " +
                    std::to_string(outcome.file_rules.size()) + " 条规则载入规则列表";
    // The notice repeats the status word for word.
    report.notice = report.status;
  } else if (outcome.emptied) {
    const std::string count = std::to_string(outcome.emptied->count);
    const std::string& backup = outcome.emptied->backup;
    report.line = "保存的规则列表为空，" + path + " 中原有的 " + count + " 条规则已备份到 " + backup;
    report.status = "规则保存成功（原有 " + count + " 条规则已备份到 " + backup + "）";
    report.notice = "规则列表为空，" + path + " 中原有的 " + count + " 条规则已备份到 " + backup;
  } else if (outcome.changed_backup) {
    const std::string kept =
        changed_by_another_text(path) + "，其内容已备份到 " + *outcome.changed_backup;
    report.line = kept + "，然后写入了规则列表";
    report.status = "规则保存成功（" + kept + "）";
    // The notice repeats the line.
    report.notice = *report.line;
  } else if (outcome.import_backup) {
    report.line = "导入的规则文件 " + path + " 已改写为标准格式，原文件已备份到 " +
                  *outcome.import_backup;
    report.status = "规则保存成功（导入的文件已改写为标准格式，原文件已备份到 " +
                    *outcome.import_backup + "）";
  }
  return report;
}

BoxText empty_rule_box() { return {"错误", "查找和替换的文本不能为空"}; }

BoxText rule_already_there_box() { return {"提示", "该规则已存在，无需重复添加"}; }

std::string rule_added_status(const std::string& path, bool taken_in) {
  std::string status = "规则已添加并保存到文件";
  // The taken-in remark is nested in parentheses after the success words.
  if (taken_in) status += "（" + list_took_in_file_status(path) + "）";
  return status;
}

std::string list_took_in_file_status(const std::string& path) {
  return changed_by_another_text(path) + "，规则列表已载入其中的规则";
}

// Each report has three parts: a line, a status and an error box. Any edit other than add and
// change gets the delete words.
UnwrittenEditReport unwritten_edit_report(UnwrittenEdit edit, const std::string& problem) {
  if (edit == UnwrittenEdit::add) {
    return {"添加规则未写入文件: " + problem, "规则未保存：无法写入规则文件",
            {"错误", "规则已加入列表，但没有写入规则文件，下次启动时将不在列表中:\n" + problem}};
  }
  if (edit == UnwrittenEdit::change) {
    return {
        "修改规则未写入文件: " + problem,
        "修改未保存：无法写入规则文件",
        {"错误", "规则列表已修改，但规则文件没有改写，下次启动时将是修改前的规则:\n" + problem}};
  }
  return {"删除规则未写入文件: " + problem, "删除未保存：无法写入规则文件",
          {"错误", "规则已从列表中删除，但规则文件没有改写，下次启动时它还会出现:\n" + problem}};
}

std::string delete_took_in_file_status(const std::string& path, bool deleted) {
  // When deleted is true, the deletion comes first. Otherwise the status explains that the rule
  // was missing or not recognisable in the reloaded file, so nothing was deleted from it.
  if (deleted) return "规则已删除；" + changed_by_another_text(path) + "，规则列表已载入文件中的规则";
  return changed_by_another_text(path) +
         "，规则列表已载入文件中的规则；要删除的规则在文件中已没有或认不出是哪一条，"
         "没有从文件中删除";
}

std::string rule_not_in_file_line(const std::string& path, const Rule& rule) {
  return "删除规则未写入文件: " + path + " 中没有这条规则: " + rule_as_shown(rule);
}

BoxText clear_question(std::size_t rules, const std::string& rule_file) {
  // Tells the user the rule file is emptied only at the next save or conversion, after a backup to
  // rule_file + ".bak".
  return {"清空规则列表", "要清空规则列表中的 " + std::to_string(rules) + " 条规则吗？\n\n规则文件 " +
                              rule_file + " 要到下次保存或转换时才会随之清空，其中原有的规则会先备份为 " +
                              rule_file + ".bak。"};
}

BoxText save_as_cancelled_box() { return {"取消", "保存操作已取消"}; }

BoxText saved_as_box() { return {"成功", "规则已成功保存到文件"}; }

BoxText save_as_failed_box(const std::string& problem) {
  return {"错误", "保存规则失败: " + problem};
}

std::string import_unreadable_line(const std::string& problem) {
  return "导入规则失败: " + problem;
}

BoxText import_failed_box(const std::string& problem) {
  return {"错误", "文件格式不正确或损坏: " + problem};
}

BoxText sheet_rule_file_exists_question(const std::string& rule_file, std::size_t rules) {
  // The count is the number of rules in the spreadsheet that would replace the existing rule file.
  return {"规则文件已存在",
          rule_file + " 已存在：要用表格中的 " + std::to_string(rules) + " 条规则替换它吗？"};
}

BoxText sheet_rule_file_not_written_box(const std::string& rule_file, const std::string& problem) {
  return {"错误", "无法把表格中的规则保存到 " + rule_file + ": " + problem};
}

std::string sheet_imported_status(const std::string& sheet, const std::string& rule_file,
                                  std::size_t rules) {
  return "已从 " + sheet + " 导入 " + std::to_string(rules) + " 条规则，保存为 " + rule_file;
}

std::string record_not_written_line(const std::string& problem) {
  return "无法写入导入记录: " + problem;
}

BoxText record_not_written_box(const std::string& problem) {
  return {"错误", "规则已导入，但无法记下导入的规则文件，下次启动时不会自动载入它:\n" + problem};
}

}  // namespace quillmere
