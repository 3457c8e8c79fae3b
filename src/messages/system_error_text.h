// The system's error numbers in the user's words: C library error numbers (errno) and
// Windows error codes, worded alike where they mean the same.
#pragma once

#include <string>
#include <system_error>

namespace quillmere {

// "没有访问权限", "文件过大" …; a number without words of ours is named: "系统错误 N".
std::string c_library_error_text(int number);

// The same words for the Windows codes that mean the same (ERROR_ACCESS_DENIED reads as
// EACCES does); a code without words of ours is named: "Windows 错误 N".
std::string windows_error_text(unsigned long code);

// A std::error_code in these words: the generic category holds C library numbers; the
// system category holds Windows codes on Windows and C library numbers elsewhere.
std::string system_error_text(const std::error_code& code);

}  // namespace quillmere
