// Failures in the user's words: the Chinese description that follows "错误: " in a console
// line, or a file's reason in the window's report. One overload for each kind of failure.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>

#include "engine/failure.h"

namespace quillmere {

// "无法打开 PATH: 文件或文件夹不存在"; without the path where it is empty ("无法打开: …").
std::string describe(const FileFailure& failure);
std::string describe(const IsFolder& failure);
std::string describe(const NotRegularFile& failure);
std::string describe(const NoFreeBackupName& failure);
std::string describe(const OutputFolderMissing& failure);
std::string describe(const CopyNameClash& failure);
std::string describe(const CopyIsSource& failure);
// "第 12 行的「😀」无法用 GBK 表示"
std::string describe(const UnencodableCharacter& failure);
// "正则表达式无效（位置 P）：…", P counting characters from 0.
std::string describe(const InvalidPattern& failure);
std::string describe(const MatchLimit& failure);
std::string describe(const MatchFailed& failure);
std::string describe(const UnsupportedMatch& failure);
std::string describe(const TextTooLong& failure);
std::string describe(const OutOfMemory& failure);
std::string describe(const InvalidExtendedEscape& failure);
std::string describe(const TemplateMissingGroup& failure);
std::string describe(const TemplateMissingGroupName& failure);
std::string describe(const TemplateSyntaxError& failure);
std::string describe(const TemplateBadEscape& failure);
std::string describe(const TemplateBadPlaceholder& failure);
std::string describe(const CounterOutOfRange& failure);
// Its own text; "未知错误" when it has none.
std::string describe(const ChineseConversionUnavailable& failure);
std::string describe(const OtherFailure& failure);

std::string describe(const FailureCause& cause);

// The cause's words; a failure of a rule's pattern, template or escapes is named by its
// rule first: "规则 3「?」的正则表达式无效（位置 0）：…".
std::string describe(const Failure& failure);

// The system's reason alone ("没有访问权限"); empty when it gave none.
std::string describe(const SystemError& error);

// A failure's reason without the names of the files it carries, so that the files that
// failed alike share one heading in the window's report: "无法创建: 没有访问权限",
// "输出文件已由本次转换的另一个源文件生成，不会覆盖"; a rule's failure keeps the rule's
// name. reason_detail gives what the heading left out for the file at `source`: the other
// file the failure names ("aOK.txt", "out/xOK.txt，先由 a/x.txt 生成"), or nothing.
std::string reason_heading(const Failure& failure);
std::optional<std::string> reason_detail(const Failure& failure, const std::string& source);

// The description of whatever an exception stands for.
std::string describe(const std::exception& e);

// Why a run with so many pattern rules is refused before any file is read: "N 条规则编译后
// 约需 X MiB 内存，超过上限 Y MiB；请把规则分到几个规则文件中，分次转换".
std::string too_many_patterns_text(std::size_t rules, std::size_t needed, std::size_t limit);

}  // namespace quillmere
