// The system's error numbers in words of ours: every number a user can meet with a file,
// from the C library and from Windows alike, and a named number for the rest.
#include "messages/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ios>
#include <system_error>
#include <vector>

namespace quillmere {
namespace {

// Each C library number and the Windows codes that mean the same read alike.
TEST(SystemErrorText, EveryNumberAUserCanMeetHasChineseWords) {
  struct Case {
    const char* name;
    int number;  // 0: a Windows code only
    std::vector<unsigned long> windows_codes;
    const char* words;
  };
  const Case cases[] = {
      {"EACCES", EACCES, {5, 65, 1314}, "没有访问权限"},
      {"EPERM", EPERM, {}, "没有访问权限"},
      {"EROFS", EROFS, {19}, "磁盘或文件系统是只读的"},
      {"ENOSPC", ENOSPC, {39, 112, 1295}, "磁盘空间不足"},
      {"ENOENT", ENOENT, {2, 3}, "文件或文件夹不存在"},
      {"ENOTDIR", ENOTDIR, {267}, "路径中有一部分不是文件夹"},
      {"EISDIR", EISDIR, {336}, "这是一个文件夹，不是文件"},
      {"EBUSY", EBUSY, {32, 33, 170, 1224}, "文件正被其他程序使用"},
      {"EMFILE", EMFILE, {4}, "打开的文件过多"},
      {"ENFILE", ENFILE, {}, "打开的文件过多"},
      {"ENAMETOOLONG", ENAMETOOLONG, {111, 206}, "文件名过长"},
      {"EEXIST", EEXIST, {80, 183}, "文件已存在"},
      {"EFBIG", EFBIG, {223}, "文件过大，超出了文件系统允许的大小"},
      {"ELOOP", ELOOP, {1921}, "符号链接过多，可能形成了循环"},
      {"EXDEV", EXDEV, {17}, "不能在不同的磁盘或文件系统之间移动文件"},
      {"ENOTEMPTY", ENOTEMPTY, {145}, "文件夹不是空的"},
      {"EIO", EIO, {23, 29, 30, 31, 1117}, "读写磁盘时出错"},
      {"ENXIO", ENXIO, {15, 21, 55, 1167}, "设备不存在或尚未就绪"},
      {"ENOMEM", ENOMEM, {8, 14}, "内存不足"},
      {"EINVAL", EINVAL, {87}, "参数无效"},
      {"EILSEQ", EILSEQ, {123, 161}, "文件名、文件夹名或卷标的写法不正确"},
      {"ENOSYS", ENOSYS, {1, 50}, "文件系统不支持此操作"},
      {"EAGAIN", EAGAIN, {}, "资源暂时不可用，请稍后再试"},
      {"ETIMEDOUT", ETIMEDOUT, {121, 1460}, "操作超时"},
      {"ENOLCK", ENOLCK, {36}, "没有可用的文件锁"},
      {"EPIPE", EPIPE, {109, 232}, "管道已关闭"},
      {"ENOEXEC", ENOEXEC, {11, 193}, "不是有效的程序"},
      {"ERROR_DELETE_PENDING", 0, {303}, "文件正在被删除"},
      {"ERROR_VIRUS_INFECTED", 0, {225, 226}, "文件可能含有病毒，已被安全软件阻止"},
      {"ERROR_ELEVATION_REQUIRED", 0, {740}, "需要管理员权限"},
      {"ERROR_NO_ASSOCIATION", 0, {1155}, "没有与之关联的程序"},
      {"ERROR_DLL_NOT_FOUND", 0, {1157}, "找不到打开它所需的程序组件"},
      {"ERROR_BAD_NETPATH", 0, {53, 67}, "找不到网络路径"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.number != 0) {
      EXPECT_EQ(c_library_error_text(c.number), c.words);
      EXPECT_EQ(system_error_text(std::error_code(c.number, std::generic_category())), c.words);
    }
    for (const unsigned long code : c.windows_codes) {
      SCOPED_TRACE(code);
      EXPECT_EQ(windows_error_text(code), c.words);
    }
  }
}

// A number without words of ours is named as a number; an HRESULT that wraps a Windows code
// reads as that code.
TEST(SystemErrorText, NumbersWithoutWordsAreNamed) {
  EXPECT_EQ(c_library_error_text(100000), "系统错误 100000");
  EXPECT_EQ(windows_error_text(4999), "Windows 错误 4999");
  EXPECT_EQ(windows_error_text(0x80070005UL), "没有访问权限");
  EXPECT_EQ(windows_error_text(0x80004005UL), "Windows 错误 0x80004005");
  EXPECT_EQ(system_error_text(std::make_error_code(std::io_errc::stream)), "系统错误 1");
}

// The system category holds the system's own numbering.
TEST(SystemErrorText, SystemCategoryIsTheSystemsNumbering) {
#ifdef _WIN32
  EXPECT_EQ(system_error_text(std::error_code(5, std::system_category())), "没有访问权限");
#else
  EXPECT_EQ(system_error_text(std::error_code(EFBIG, std::system_category())),
            "文件过大，超出了文件系统允许的大小");
#endif
}

}  // namespace
}  // namespace quillmere
