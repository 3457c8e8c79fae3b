// Failures in the user's words: the Chinese description that follows "错误: " in a console
// line, or a file's reason in the window's report.
#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include "engine/failure.h"

namespace quillmere {

std::string describe(const Failure& failure);

// The description of whatever an exception stands for.
std::string describe(const std::exception& e);

// Why a run with so many pattern rules is refused before any file is read: "N 条规则编译后
// 约需 X MiB 内存，超过上限 Y MiB；请把规则分到几个规则文件中，分次转换".
std::string too_many_patterns_text(std::size_t rules, std::size_t needed, std::size_t limit);

}  // namespace quillmere
