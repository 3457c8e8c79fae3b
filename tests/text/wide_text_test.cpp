// Windows only: the wide-string conversions give what the system's own conversions give.
#include "text/wide_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace quillmere {
namespace {

// Both helpers call the system twice, first with no buffer to learn the length and then to fill a
// buffer of exactly that length; empty input returns at once, since a zero-length call reports 0,
// the value the system uses for failure.
std::string system_utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

std::wstring system_wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// Names and messages as the system hands them over, unpaired surrogates included.
TEST(WideText, WideToUtf8AsTheSystemConverts) {
  // The lengths are passed explicitly, so the embedded NUL is converted as a character; the cases
  // with a lone high, a lone low, a reversed pair, and a high surrogate before a valid pair each
  // require that wide_to_utf8 put exactly what the system puts.
  const std::wstring cases[] = {
      L"",
      L"C:\\Users\\甲\\notes.txt",
      L"a\U0001F600z",
      std::wstring(1, L'\0'),
      L"a\xD83D",
      L"\xD83D"
      L"a",
      L"\xDE00",
      L"\xDE00\xD83D",
      L"\xD83D\xD83D\xDE00",
  };
  for (const std::wstring& wide : cases) EXPECT_EQ(wide_to_utf8(wide), system_utf8(wide));
}

TEST(WideText, Utf8ToWideRoundTripsAsTheSystemConverts) {
  const std::string cases[] = {"", "C:\\Users\\甲\\notes.txt", "a😀z", "中文，Ａ１"};
  // Every input is valid UTF-8, so converting back must restore the original bytes exactly.
  for (const std::string& utf8 : cases) {
    const std::wstring wide = utf8_to_wide(utf8);
    EXPECT_EQ(wide, system_wide(utf8));
    EXPECT_EQ(wide_to_utf8(wide), utf8);
  }
}

}  // namespace
}  // namespace quillmere
