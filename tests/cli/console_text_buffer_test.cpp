// The console's stream buffer: UTF-8 in, UTF-16 out in whole characters, however the
// bytes are cut into writes and flushes; line by line without a flush.
#include "cli/console_text_buffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "text/utf16.h"

namespace quillmere::cli {
namespace {

// What a console received, call by call.
struct RecordingConsole {
  std::vector<std::u16string> calls;
  bool fails = false;

  Utf16ConsoleBuffer::Writer writer() {
    return [this](std::u16string_view text) {
      if (fails) return false;
      calls.emplace_back(text);
      return true;
    };
  }
  std::u16string all() const {
    std::u16string text;
    for (const std::u16string& call : calls) text += call;
    return text;
  }
};

// Lone lead bytes, cut sequences, surrogates, overlong forms and four-byte characters,
// between characters that are whole.
const std::vector<std::string> kTexts = {
    "处理文件时出错: a.txt, 错误: 无法读取\n",
    "\xF0\x9F\x98\x80 emoji \xF0\x9F\x98\x80\n",
    "cut \xE4\xB8 then \xE4\n",
    "stray \x80\x80 and \xC0\x80 overlong, \xED\xA0\x80 surrogate, \xF4\x90\x80\x80 too big\n",
    "end on a lead byte \xE4",
    "two lines\n第二行\n",
};

TEST(Utf16ConsoleBuffer, CutAnywhereTheConsoleGetsWhatTheWholeTextGives) {
  for (const std::string& text : kTexts) {
    const std::u16string whole = utf8_to_utf16(text);
    // Two writes cut at every byte, each flushed, then one byte at a time.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      SCOPED_TRACE(::testing::PrintToString(text) + " cut at " + std::to_string(cut));
      RecordingConsole console;
      {
        Utf16ConsoleBuffer buffer(console.writer());
        std::ostream out(&buffer);
        out << text.substr(0, cut) << std::flush << text.substr(cut) << std::flush;
        EXPECT_TRUE(out.good());
      }
      EXPECT_EQ(console.all(), whole);
    }
    RecordingConsole console;
    {
      Utf16ConsoleBuffer buffer(console.writer());
      std::ostream out(&buffer);
      for (const char c : text) out.put(c).flush();
    }
    EXPECT_EQ(console.all(), whole) << ::testing::PrintToString(text);
  }
}

// No character is split between two calls: a call never ends on the first half of a
// surrogate pair nor with U+FFFD standing for a sequence that was still to come.
TEST(Utf16ConsoleBuffer, EachCallHoldsWholeCharacters) {
  RecordingConsole console;
  Utf16ConsoleBuffer buffer(console.writer());
  std::ostream out(&buffer);
  const std::string smile = "\xF0\x9F\x98\x80";
  const std::string zhong = "中";
  out << smile.substr(0, 1) << std::flush << smile.substr(1, 2) << std::flush << smile.substr(3)
      << zhong.substr(0, 2) << std::flush << zhong.substr(2) << std::flush;
  EXPECT_EQ(console.calls, (std::vector<std::u16string>{u"\U0001F600", u"中"}));
}

// A line break hands the text on at once, as a console shows progress; text without one
// waits for a flush.
TEST(Utf16ConsoleBuffer, EachLineGoesOnWithoutAFlush) {
  RecordingConsole console;
  Utf16ConsoleBuffer buffer(console.writer());
  std::ostream out(&buffer);
  out << "文件已成功转换: a.txt\n";
  EXPECT_EQ(console.calls, (std::vector<std::u16string>{u"文件已成功转换: a.txt\n"}));
  out << "共替换 3 处";
  EXPECT_EQ(console.calls.size(), 1u);
  out << std::flush;
  EXPECT_EQ(console.all(), u"文件已成功转换: a.txt\n共替换 3 处");
}

TEST(Utf16ConsoleBuffer, AConsoleThatFailsMakesTheStreamBad) {
  RecordingConsole console;
  console.fails = true;
  Utf16ConsoleBuffer buffer(console.writer());
  std::ostream out(&buffer);
  out << "一行\n";
  EXPECT_TRUE(out.bad());
}

TEST(UnfinishedUtf8Tail, CountsTheStartOfASequenceStillToCome) {
  struct Case {
    std::string bytes;
    std::size_t tail;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"a\xE4", 1},
      {"a\xE4\xB8", 2},
      {"a\xE4\xB8\xAD", 0},  // 中, complete
      {"\xF0\x9F\x98", 3},
      {"\xF0\x9F\x98\x80", 0},
      {"\xC3", 1},
      {"\xC3\xA9", 0},
      {"\x80\x80\x80", 0},  // continuation bytes without a lead
      {"\xC0", 0},          // never a lead byte
      {"\xF5\x80", 0},      // beyond U+10FFFF: never a lead byte
      {"\xE4\xB8\xAD\xE4", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unfinished_utf8_tail(c.bytes), c.tail) << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace quillmere::cli
