// The system's error numbers in the user's words.
//
// Two tables, one per numbering, share one set of words: a file on Windows fails through
// the C runtime (errno) or through the Win32 API (GetLastError), and the user reads the
// same reason either way. The words name what a user can do something about; a number
// without words of ours is named as a number, never in the system's own English.
#include "messages/system_error_text.h"

#include <cerrno>
#include <cstdio>
#include <span>

namespace quillmere {

namespace {

namespace words {
constexpr const char* access_denied = "没有访问权限";
constexpr const char* read_only = "磁盘或文件系统是只读的";
constexpr const char* no_space = "磁盘空间不足";
constexpr const char* not_found = "文件或文件夹不存在";
constexpr const char* not_a_folder = "路径中有一部分不是文件夹";
constexpr const char* is_a_folder = "这是一个文件夹，不是文件";
constexpr const char* in_use = "文件正被其他程序使用";
constexpr const char* too_many_open_files = "打开的文件过多";
constexpr const char* name_too_long = "文件名过长";
constexpr const char* already_exists = "文件已存在";
constexpr const char* too_large = "文件过大，超出了文件系统允许的大小";
constexpr const char* link_loop = "符号链接过多，可能形成了循环";
constexpr const char* other_device = "不能在不同的磁盘或文件系统之间移动文件";
constexpr const char* folder_not_empty = "文件夹不是空的";
constexpr const char* too_many_links = "链接数过多";
constexpr const char* disk_error = "读写磁盘时出错";
constexpr const char* no_device = "设备不存在或尚未就绪";
constexpr const char* corrupt = "文件或磁盘已损坏";
constexpr const char* out_of_memory = "内存不足";
constexpr const char* invalid_argument = "参数无效";
constexpr const char* invalid_name = "文件名、文件夹名或卷标的写法不正确";
constexpr const char* not_supported = "文件系统不支持此操作";
constexpr const char* interrupted = "操作被中断";
constexpr const char* cancelled = "操作已取消";
constexpr const char* try_again = "资源暂时不可用，请稍后再试";
constexpr const char* timed_out = "操作超时";
constexpr const char* no_locks = "没有可用的文件锁";
constexpr const char* bad_handle = "文件句柄无效";
constexpr const char* broken_pipe = "管道已关闭";
constexpr const char* stale = "网络上的文件已失效";
constexpr const char* no_network_path = "找不到网络路径";
constexpr const char* network_error = "网络连接出错";
constexpr const char* delete_pending = "文件正在被删除";
constexpr const char* virus = "文件可能含有病毒，已被安全软件阻止";
constexpr const char* elevation = "需要管理员权限";
constexpr const char* cloud_provider = "云端文件的同步程序没有运行";
constexpr const char* no_association = "没有与之关联的程序";
constexpr const char* dde_failed = "与打开它的程序通信失败";
constexpr const char* component_missing = "找不到打开它所需的程序组件";
constexpr const char* not_a_program = "不是有效的程序";
}  // namespace words

struct Wording {
  long number;
  const char* words;
};

// Some names share a number on some systems (EAGAIN and EWOULDBLOCK, ENOTSUP and
// EOPNOTSUPP): the first entry for a number wins.
constexpr Wording kCLibraryWords[] = {
    {EACCES, words::access_denied},
    {EPERM, words::access_denied},
    {EROFS, words::read_only},
    {ENOSPC, words::no_space},
#ifdef EDQUOT
    {EDQUOT, words::no_space},
#endif
    {ENOENT, words::not_found},
    {ENOTDIR, words::not_a_folder},
    {EISDIR, words::is_a_folder},
    {EBUSY, words::in_use},
#ifdef ETXTBSY
    {ETXTBSY, words::in_use},
#endif
    {EMFILE, words::too_many_open_files},
    {ENFILE, words::too_many_open_files},
    {ENAMETOOLONG, words::name_too_long},
    {EEXIST, words::already_exists},
    {EFBIG, words::too_large},
#ifdef EOVERFLOW
    {EOVERFLOW, words::too_large},
#endif
#ifdef ELOOP
    {ELOOP, words::link_loop},
#endif
    {EXDEV, words::other_device},
    {ENOTEMPTY, words::folder_not_empty},
    {EMLINK, words::too_many_links},
    {EIO, words::disk_error},
    {ENXIO, words::no_device},
    {ENODEV, words::no_device},
#ifdef ENOMEDIUM
    {ENOMEDIUM, words::no_device},
#endif
#ifdef EUCLEAN
    {EUCLEAN, words::corrupt},
#endif
    {ENOMEM, words::out_of_memory},
    {EINVAL, words::invalid_argument},
    {EILSEQ, words::invalid_name},
#ifdef ENOTSUP
    {ENOTSUP, words::not_supported},
#endif
#ifdef EOPNOTSUPP
    {EOPNOTSUPP, words::not_supported},
#endif
    {ENOSYS, words::not_supported},
    {EINTR, words::interrupted},
#ifdef ECANCELED
    {ECANCELED, words::cancelled},
#endif
    {EAGAIN, words::try_again},
#ifdef EWOULDBLOCK
    {EWOULDBLOCK, words::try_again},
#endif
#ifdef ETIMEDOUT
    {ETIMEDOUT, words::timed_out},
#endif
    {ENOLCK, words::no_locks},
    {EBADF, words::bad_handle},
    {EPIPE, words::broken_pipe},
#ifdef ESTALE
    {ESTALE, words::stale},
#endif
#ifdef EHOSTUNREACH
    {EHOSTUNREACH, words::no_network_path},
#endif
#ifdef ENETUNREACH
    {ENETUNREACH, words::no_network_path},
#endif
#ifdef ENETDOWN
    {ENETDOWN, words::network_error},
#endif
#ifdef ECONNRESET
    {ECONNRESET, words::network_error},
#endif
#ifdef ECONNABORTED
    {ECONNABORTED, words::network_error},
#endif
#ifdef ENOLINK
    {ENOLINK, words::network_error},
#endif
#ifdef EREMOTEIO
    {EREMOTEIO, words::network_error},
#endif
    {ENOEXEC, words::not_a_program},
};

// Windows error codes (winerror.h), by number, so that this table is the same on every
// system the program is built on.
constexpr Wording kWindowsWords[] = {
    {1, words::not_supported},         // ERROR_INVALID_FUNCTION
    {2, words::not_found},             // ERROR_FILE_NOT_FOUND
    {3, words::not_found},             // ERROR_PATH_NOT_FOUND
    {4, words::too_many_open_files},   // ERROR_TOO_MANY_OPEN_FILES
    {5, words::access_denied},         // ERROR_ACCESS_DENIED
    {6, words::bad_handle},            // ERROR_INVALID_HANDLE
    {8, words::out_of_memory},         // ERROR_NOT_ENOUGH_MEMORY
    {11, words::not_a_program},        // ERROR_BAD_FORMAT
    {14, words::out_of_memory},        // ERROR_OUTOFMEMORY
    {15, words::no_device},            // ERROR_INVALID_DRIVE
    {17, words::other_device},         // ERROR_NOT_SAME_DEVICE
    {19, words::read_only},            // ERROR_WRITE_PROTECT
    {21, words::no_device},            // ERROR_NOT_READY
    {23, words::disk_error},           // ERROR_CRC
    {25, words::disk_error},           // ERROR_SEEK
    {27, words::disk_error},           // ERROR_SECTOR_NOT_FOUND
    {29, words::disk_error},           // ERROR_WRITE_FAULT
    {30, words::disk_error},           // ERROR_READ_FAULT
    {31, words::disk_error},           // ERROR_GEN_FAILURE
    {32, words::in_use},               // ERROR_SHARING_VIOLATION
    {33, words::in_use},               // ERROR_LOCK_VIOLATION
    {36, words::no_locks},             // ERROR_SHARING_BUFFER_EXCEEDED
    {39, words::no_space},             // ERROR_HANDLE_DISK_FULL
    {50, words::not_supported},        // ERROR_NOT_SUPPORTED
    {53, words::no_network_path},      // ERROR_BAD_NETPATH
    {55, words::no_device},            // ERROR_DEV_NOT_EXIST
    {59, words::network_error},        // ERROR_UNEXP_NET_ERR
    {64, words::network_error},        // ERROR_NETNAME_DELETED
    {65, words::access_denied},        // ERROR_NETWORK_ACCESS_DENIED
    {67, words::no_network_path},      // ERROR_BAD_NET_NAME
    {80, words::already_exists},       // ERROR_FILE_EXISTS
    {87, words::invalid_argument},     // ERROR_INVALID_PARAMETER
    {109, words::broken_pipe},         // ERROR_BROKEN_PIPE
    {111, words::name_too_long},       // ERROR_BUFFER_OVERFLOW (a file name too long)
    {112, words::no_space},            // ERROR_DISK_FULL
    {121, words::timed_out},           // ERROR_SEM_TIMEOUT
    {123, words::invalid_name},        // ERROR_INVALID_NAME
    {145, words::folder_not_empty},    // ERROR_DIR_NOT_EMPTY
    {161, words::invalid_name},        // ERROR_BAD_PATHNAME
    {170, words::in_use},              // ERROR_BUSY
    {183, words::already_exists},      // ERROR_ALREADY_EXISTS
    {193, words::not_a_program},       // ERROR_BAD_EXE_FORMAT
    {206, words::name_too_long},       // ERROR_FILENAME_EXCED_RANGE
    {223, words::too_large},           // ERROR_FILE_TOO_LARGE
    {225, words::virus},               // ERROR_VIRUS_INFECTED
    {226, words::virus},               // ERROR_VIRUS_DELETED
    {232, words::broken_pipe},         // ERROR_NO_DATA
    {267, words::not_a_folder},        // ERROR_DIRECTORY
    {303, words::delete_pending},      // ERROR_DELETE_PENDING
    {336, words::is_a_folder},         // ERROR_DIRECTORY_NOT_SUPPORTED
    {362, words::cloud_provider},      // ERROR_CLOUD_FILE_PROVIDER_NOT_RUNNING
    {740, words::elevation},           // ERROR_ELEVATION_REQUIRED
    {995, words::interrupted},         // ERROR_OPERATION_ABORTED
    {1117, words::disk_error},         // ERROR_IO_DEVICE
    {1142, words::too_many_links},     // ERROR_TOO_MANY_LINKS
    {1155, words::no_association},     // ERROR_NO_ASSOCIATION
    {1156, words::dde_failed},         // ERROR_DDE_FAIL
    {1157, words::component_missing},  // ERROR_DLL_NOT_FOUND
    {1167, words::no_device},          // ERROR_DEVICE_NOT_CONNECTED
    {1223, words::cancelled},          // ERROR_CANCELLED
    {1224, words::in_use},             // ERROR_USER_MAPPED_FILE
    {1295, words::no_space},           // ERROR_DISK_QUOTA_EXCEEDED
    {1314, words::access_denied},      // ERROR_PRIVILEGE_NOT_HELD
    {1392, words::corrupt},            // ERROR_FILE_CORRUPT
    {1393, words::corrupt},            // ERROR_DISK_CORRUPT
    {1460, words::timed_out},          // ERROR_TIMEOUT
    {1921, words::link_loop},          // ERROR_CANT_RESOLVE_FILENAME
};

const char* words_for(std::span<const Wording> table, long number) {
  for (const Wording& entry : table) {
    if (entry.number == number) return entry.words;
  }
  return nullptr;
}

}  // namespace

std::string c_library_error_text(int number) {
  if (const char* words = words_for(kCLibraryWords, number)) return words;
  return "系统错误 " + std::to_string(number);
}

std::string windows_error_text(unsigned long code) {
  // An HRESULT that wraps a Win32 code (FACILITY_WIN32, 0x8007xxxx) means that code.
  if ((code & 0xFFFF0000UL) == 0x80070000UL) code &= 0xFFFFUL;
  if (const char* words = words_for(kWindowsWords, static_cast<long>(code))) return words;
  if (code <= 0xFFFFUL) return "Windows 错误 " + std::to_string(code);
  char hex[24];  // any other HRESULT, as it is written in hex
  std::snprintf(hex, sizeof hex, "0x%08lX", code);
  return std::string("Windows 错误 ") + hex;
}

std::string system_error_text(const std::error_code& code) {
  if (code.category() == std::generic_category()) return c_library_error_text(code.value());
  if (code.category() == std::system_category()) {
#ifdef _WIN32
    return windows_error_text(static_cast<unsigned long>(code.value()));
#else
    return c_library_error_text(code.value());
#endif
  }
  return "系统错误 " + std::to_string(code.value());
}

}  // namespace quillmere
