// Failures in the user's words.
#include "messages/failure_text.h"

#include <new>
#include <type_traits>

#include "messages/pattern_error_text.h"
#include "messages/system_error_text.h"

namespace quillmere {

namespace {

// The words for the system's number behind a file failure, or nothing when there is none.
std::string system_reason_text(const SystemError& error) {
  // A source of none falls through to the empty result, which describe(FileFailure) takes as no
  // reason to append.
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

// "无法读取 PATH", or "无法读取" without a path.
std::string on_path(const char* what, const std::string& path) {
  // The parentheses make " " + path a std::string first; without them, what + " " would add two
  // pointers and not compile.
  return path.empty() ? std::string(what) : what + (" " + path);
}

const char* operation_text(FileOperation operation) {
  switch (operation) {
    case FileOperation::open: return "无法打开";
    case FileOperation::read: return "无法读取";
    case FileOperation::create: return "无法创建";
    case FileOperation::write: return "无法写入";
    case FileOperation::create_temporary: return "无法创建临时文件于";
    case FileOperation::replace: return "无法替换";
  }
  // This is reached only for an operation that no case names.
  return "无法使用";
}

// "4 GiB", "1000 字节"
std::string size_text(std::size_t bytes) {
  constexpr std::size_t kGiB = std::size_t{1} << 30;
  // Only whole multiples of 2^30 are shown in GiB. For example, 4294967296 gives "4 GiB",
  // 1610612736 gives "1610612736 字节", and anything below 1 GiB is shown in bytes.
  if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
  return std::to_string(bytes) + " 字节";
}

// Whether a failure of this kind names the rule it belongs to: those of a rule's pattern,
// its template, its escapes and its matching.
template <typename Cause>
constexpr bool kNamesItsRule =
    !std::is_same_v<Cause, OtherFailure> && !std::is_same_v<Cause, OutOfMemory> &&
    !std::is_same_v<Cause, FileFailure> && !std::is_same_v<Cause, IsFolder> &&
    !std::is_same_v<Cause, NotRegularFile> && !std::is_same_v<Cause, NoFreeBackupName> &&
    !std::is_same_v<Cause, OutputFolderMissing> && !std::is_same_v<Cause, CopyNameClash> &&
    !std::is_same_v<Cause, CopyIsSource> && !std::is_same_v<Cause, ChineseConversionUnavailable> &&
    !std::is_same_v<Cause, UnencodableCharacter>;

}  // namespace

std::string describe(const FileFailure& f) {
  std::string text = on_path(operation_text(f.operation), f.path);
  // ": reason" is appended only when the system gave words for it, so an open failure with no path
  // and no reason reads just "无法打开".
  if (const std::string reason = system_reason_text(f.system_error); !reason.empty())
    text += ": " + reason;
  return text;
}

std::string describe(const IsFolder& f) {
  return on_path("无法读取", f.path) + ": 这是一个文件夹，不是文件";
}

std::string describe(const NotRegularFile& f) {
  return on_path("无法读取", f.path) + ": 这不是普通文件（设备、管道或套接字）";
}

std::string describe(const NoFreeBackupName& f) {
  return "无法备份 " + f.path + ": 备份文件名已用尽";
}

std::string describe(const OutputFolderMissing& f) { return "输出文件夹不存在: " + f.folder; }

std::string describe(const CopyNameClash& f) {
  return "输出文件 " + f.copy + " 已由本次转换的 " + f.earlier_source + " 生成，不会覆盖";
}

std::string describe(const CopyIsSource& f) {
  return "输出文件 " + f.copy + " 是本次转换的源文件，不会覆盖";
}

std::string describe(const InvalidPattern& f) {
  const std::string reason = pattern_error_text(f.code, f.engine_text);
  // When the engine's words already begin with a full-width parenthesis, they follow the position
  // directly; otherwise a full-width colon is put between, as in "正则表达式无效（位置 5）：…".
  return "正则表达式无效（位置 " + std::to_string(f.position) + "）" +
         (reason.starts_with("（") ? reason : "：" + reason);
}

std::string describe(const MatchLimit& f) {
  return "正则表达式回溯过多，已超出匹配上限：" + match_limit_text(f.code, f.engine_text);
}

std::string describe(const UnencodableCharacter& f) {
  return "第 " + std::to_string(f.line) + " 行的「" + f.character + "」无法用 " + f.encoding +
         " 表示";
}

std::string describe(const MatchFailed& f) { return "正则匹配失败（PCRE2：" + f.engine_text + "）"; }

std::string describe(const UnsupportedMatch&) { return "不支持的匹配结果 (\\K 的用法)"; }

std::string describe(const TextTooLong& f) {
  // size_text lets a limit of exactly 4 GiB read as "4 GiB" rather than as a byte count.
  return "替换后的文本将超过 " + size_text(f.limit) + " 的上限，此文件未转换";
}

std::string describe(const OutOfMemory&) { return "内存不足"; }

std::string describe(const InvalidExtendedEscape& f) { return "扩展式转义无效：" + f.escape; }

std::string describe(const TemplateMissingGroup& f) {
  return "替换模板引用了不存在的分组 " + std::to_string(f.group);
}

std::string describe(const TemplateMissingGroupName& f) {
  return "替换模板引用了不存在的分组名 " + f.name;
}

std::string describe(const TemplateSyntaxError& f) {
  switch (f.what) {
    case TemplateSyntax::lone_backslash: return "替换模板以单独的反斜杠结尾";
    case TemplateSyntax::g_without_brackets: return "替换模板中 \\g 之后应为 <组号> 或 <组名>";
    case TemplateSyntax::g_empty: return "替换模板中 \\g<> 缺少组号或组名";
  }
  // This is reached only for a TemplateSyntax value that no case names.
  return "替换模板有误";
}

std::string describe(const TemplateBadEscape& f) { return "替换模板中有无效的转义 \\" + f.letter; }

std::string describe(const TemplateBadPlaceholder& f) {
  return "替换模板中有无效的编号占位符 " + f.placeholder;
}

std::string describe(const CounterOutOfRange& f) {
  return "编号 " + f.placeholder + " 超出 64 位整数的范围，此文件未转换";
}

std::string describe(const ChineseConversionUnavailable& f) {
  return "无法加载简繁转换配置 " + f.configuration + "（" + f.detail + "）";
}

std::string describe(const OtherFailure& f) { return f.text.empty() ? "未知错误" : f.text; }

std::string describe(const FailureCause& cause) {
  // std::visit calls the overload for the alternative the cause holds, so each alternative of
  // FailureCause needs a describe overload here for this to compile.
  return std::visit([](const auto& c) { return describe(c); }, cause);
}

std::string describe(const Failure& f) {
  return std::visit(
      [&f](const auto& cause) {
        using Cause = std::decay_t<decltype(cause)>;
        // The rule's label is added only for the kinds that kNamesItsRule keeps, and only when the
        // failure carries a rule; otherwise the plain description below is used.
        if constexpr (kNamesItsRule<Cause>) {
          if (f.rule) return rule_label(f.rule->number, f.rule->find) + "的" + describe(cause);
        }
        if constexpr (std::is_same_v<Cause, ChineseConversionUnavailable>) {
          // A conversion rule has no find text to show: its number and its name.
          if (f.rule) return "规则 " + std::to_string(f.rule->number) + "：" + describe(cause);
        }
        return describe(cause);
      },
      f.cause);
}

std::string describe(const SystemError& error) { return system_reason_text(error); }

std::string reason_heading(const Failure& f) {
  // The path is left out by copying the failure with an empty path, so on_path drops it and every
  // file that failed this way gets the same heading.
  if (const FileFailure* file = f.get<FileFailure>()) return describe(FileFailure{file->operation, {}, file->system_error});
  if (f.is<IsFolder>()) return describe(IsFolder{});
  if (f.is<NotRegularFile>()) return describe(NotRegularFile{});
  // These headings are written out in full, because describe would put the file names into them.
  if (f.is<NoFreeBackupName>()) return "无法备份: 备份文件名已用尽";
  if (f.is<CopyNameClash>()) return "输出文件已由本次转换的另一个源文件生成，不会覆盖";
  if (f.is<CopyIsSource>()) return "输出文件是本次转换的源文件，不会覆盖";
  // Every other kind, rule failures included, keeps its full description as the heading.
  return describe(f);
}

std::optional<std::string> reason_detail(const Failure& f, const std::string& source) {
  if (const FileFailure* file = f.get<FileFailure>()) {
    // The path is given only when it is not empty and differs from the source the report already
    // names.
    if (!file->path.empty() && file->path != source) return file->path;
  } else if (const NoFreeBackupName* backup = f.get<NoFreeBackupName>()) {
    if (backup->path != source) return backup->path;
  } else if (const CopyNameClash* clash = f.get<CopyNameClash>()) {
    // A name clash always has a detail: the copy and the source that produced it first.
    return clash->copy + "，先由 " + clash->earlier_source + " 生成";
  } else if (const CopyIsSource* copy = f.get<CopyIsSource>()) {
    return copy->copy;
  }
  return std::nullopt;
}

std::string describe(const std::exception& e) {
  // std::bad_alloc and anything derived from it are treated as out of memory here, before
  // failure_of is consulted.
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "内存不足";
  return describe(failure_of(e));
}

std::string too_many_patterns_text(std::size_t rules, std::size_t needed, std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  // The amount needed is rounded up to whole MiB and the limit is rounded down. For example,
  // needed = 10485761 with limit = 8 MiB gives "约需 11 MiB 内存，超过上限 8 MiB".
  return std::to_string(rules) + " 条规则编译后约需 " + std::to_string((needed + kMiB - 1) / kMiB) +
         " MiB 内存，超过上限 " + std::to_string(limit / kMiB) +
         " MiB；请把规则分到几个规则文件中，分次转换";
}

}  // namespace quillmere
