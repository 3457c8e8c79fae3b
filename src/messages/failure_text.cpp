// Failures in the user's words.
#include "messages/failure_text.h"

#include <new>

#include "messages/pattern_error_text.h"
#include "messages/system_error_text.h"

namespace quillmere {

namespace {

// The words for the system's number behind a file failure, or nothing when there is none.
std::string system_reason_text(const SystemError& error) {
  switch (error.source) {
    case SystemError::Source::c_library:
      return c_library_error_text(static_cast<int>(error.code));
    case SystemError::Source::windows:
      return windows_error_text(static_cast<unsigned long>(error.code));
    case SystemError::Source::none:
      break;
  }
  return {};
}

// "无法读取 PATH", or "无法读取" without a subject.
std::string subject_text(const char* what, const Failure& f) {
  return f.subject.empty() ? std::string(what) : what + (" " + f.subject);
}

// "无法打开 PATH: 文件或文件夹不存在", with the system's reason in our words.
std::string file_text(const char* what, const Failure& f) {
  std::string text = what;
  if (!f.subject.empty()) text += " " + f.subject;
  if (const std::string reason = system_reason_text(f.system_error); !reason.empty()) {
    text += ": " + reason;
  } else if (!f.detail.empty()) {
    text += ": " + f.detail;
  }
  return text;
}

// "4 GiB", "1000 字节"
std::string size_text(long long bytes) {
  if (bytes >= (1LL << 30) && bytes % (1LL << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  return std::to_string(bytes) + " 字节";
}

// "规则 3「find」的" before the words for a failure of one rule, nothing before any other.
std::string rule_prefix(const Failure& f) {
  return f.rule != 0 ? rule_label(f.rule, f.rule_find) + "的" : std::string();
}

// "正则表达式无效（位置 P）：reason", P counting characters from 0.
std::string invalid_pattern_text(const Failure& f) {
  const std::string reason = pattern_error_text(f.code, f.detail);
  return "正则表达式无效（位置 " + std::to_string(f.number) + "）" +
         (reason.starts_with("（") ? reason : "：" + reason);
}

std::string rule_failure_text(const Failure& f) {
  switch (f.kind) {
    case FailureKind::invalid_pattern:
      return invalid_pattern_text(f);
    case FailureKind::invalid_extended_escape:
      return "扩展式转义无效：" + f.subject;
    case FailureKind::template_missing_group:
      return "替换模板引用了不存在的分组 " + std::to_string(f.number);
    case FailureKind::template_missing_group_name:
      return "替换模板引用了不存在的分组名 " + f.subject;
    case FailureKind::template_lone_backslash:
      return "替换模板以单独的反斜杠结尾";
    case FailureKind::template_g_without_brackets:
      return "替换模板中 \\g 之后应为 <组号> 或 <组名>";
    case FailureKind::template_g_empty:
      return "替换模板中 \\g<> 缺少组号或组名";
    case FailureKind::template_bad_escape:
      return "替换模板中有无效的转义 \\" + f.subject;
    case FailureKind::template_bad_placeholder:
      return "替换模板中有无效的编号占位符 " + f.subject;
    default:
      return {};
  }
}

}  // namespace

std::string describe(const Failure& f) {
  switch (f.kind) {
    case FailureKind::cannot_open:
      return file_text("无法打开", f);
    case FailureKind::cannot_read:
      return file_text("无法读取", f);
    case FailureKind::cannot_create:
      return file_text("无法创建", f);
    case FailureKind::cannot_write:
      return file_text("无法写入", f);
    case FailureKind::cannot_create_temporary:
      return file_text("无法创建临时文件于", f);
    case FailureKind::cannot_replace:
      return file_text("无法替换", f);
    case FailureKind::is_folder:
      return subject_text("无法读取", f) + ": 这是一个文件夹，不是文件";
    case FailureKind::output_folder_missing:
      return "输出文件夹不存在: " + f.subject;
    case FailureKind::copy_name_clash:
      return "输出文件 " + f.detail + " 已由本次转换的 " + f.subject + " 生成，不会覆盖";
    case FailureKind::copy_is_source:
      return "输出文件 " + f.detail + " 是本次转换的源文件，不会覆盖";
    case FailureKind::not_regular_file:
      return subject_text("无法读取", f) + ": 这不是普通文件（设备、管道或套接字）";
    case FailureKind::no_free_backup_name:
      return "无法备份 " + f.subject + ": 备份文件名已用尽";
    case FailureKind::invalid_pattern:
    case FailureKind::invalid_extended_escape:
    case FailureKind::template_missing_group:
    case FailureKind::template_missing_group_name:
    case FailureKind::template_lone_backslash:
    case FailureKind::template_g_without_brackets:
    case FailureKind::template_g_empty:
    case FailureKind::template_bad_escape:
    case FailureKind::template_bad_placeholder:
      return rule_prefix(f) + rule_failure_text(f);
    case FailureKind::counter_out_of_range:
      return rule_prefix(f) + "编号 " + f.subject + " 超出 64 位整数的范围，此文件未转换";
    case FailureKind::match_limit:
      return rule_prefix(f) + "正则表达式回溯过多，已超出匹配上限：" +
             match_limit_text(f.code, f.detail);
    case FailureKind::match_failed:
      return rule_prefix(f) + "正则匹配失败（PCRE2：" + f.detail + "）";
    case FailureKind::out_of_memory:
      return "内存不足";
    case FailureKind::unsupported_match:
      return rule_prefix(f) + "不支持的匹配结果 (\\K 的用法)";
    case FailureKind::text_too_long:
      return rule_prefix(f) + "替换后的文本将超过 " + size_text(f.number) + " 的上限，此文件未转换";
    case FailureKind::other:
      return f.detail.empty() ? "未知错误" : f.detail;
    case FailureKind::unknown:
      return "未知错误";
  }
  return "未知错误";
}

std::string describe(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "内存不足";
  return describe(failure_of(e));
}

std::string too_many_patterns_text(std::size_t rules, std::size_t needed, std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  return std::to_string(rules) + " 条规则编译后约需 " + std::to_string((needed + kMiB - 1) / kMiB) +
         " MiB 内存，超过上限 " + std::to_string(limit / kMiB) +
         " MiB；请把规则分到几个规则文件中，分次转换";
}

}  // namespace quillmere
