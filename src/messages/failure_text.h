// Failures in the user's words: the Chinese description that follows "错误: " in a console
// line, or a file's reason in the window's report.
#pragma once

#include <exception>
#include <string>

#include "engine/failure.h"

namespace quillmere {

std::string describe(const Failure& failure);

// The description of whatever an exception stands for.
std::string describe(const std::exception& e);

}  // namespace quillmere
