// The batch tool's console on Windows: WriteConsoleW for a console, the bytes otherwise;
// the console's code page is never changed.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <conio.h>

#include <algorithm>
#include <iostream>

#include "cli/console_decisions.h"
#include "cli/windows_console_streams.h"

namespace quillmere::cli {

namespace {

StreamFacts facts_of(DWORD standard_handle) {
  const HANDLE handle = GetStdHandle(standard_handle);
  StreamFacts facts;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return facts;
  DWORD mode = 0;
  facts.character_device = GetFileType(handle) == FILE_TYPE_CHAR;
  facts.console_mode = GetConsoleMode(handle, &mode) != 0;
  return facts;
}

bool is_console(DWORD standard_handle) {
  return stream_route(facts_of(standard_handle)) == StreamRoute::console_text;
}

// All of `text` through WriteConsoleW, in pieces that end on whole characters.
bool write_console(HANDLE handle, std::u16string_view text) {
  constexpr std::size_t kPiece = 8192;
  while (!text.empty()) {
    std::size_t piece = std::min(text.size(), kPiece);
    if (piece < text.size() && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF) --piece;
    DWORD written = 0;
    if (!WriteConsoleW(handle, text.data(), static_cast<DWORD>(piece), &written, nullptr) ||
        written == 0) {
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

// The console stream for a standard handle that is a console.
void open_console(DWORD standard_handle, std::unique_ptr<Utf16ConsoleBuffer>& buffer,
                  std::unique_ptr<std::ostream>& stream) {
  const HANDLE handle = GetStdHandle(standard_handle);
  buffer = std::make_unique<Utf16ConsoleBuffer>(
      [handle](std::u16string_view text) { return write_console(handle, text); });
  stream = std::make_unique<std::ostream>(buffer.get());
}

}  // namespace

ConsoleStreams::ConsoleStreams() : out_(&std::cout), err_(&std::cerr) {
  if (is_console(STD_OUTPUT_HANDLE)) {
    open_console(STD_OUTPUT_HANDLE, out_buffer_, out_console_);
    out_ = out_console_.get();
    out_is_console_ = true;
  }
  if (is_console(STD_ERROR_HANDLE)) {
    open_console(STD_ERROR_HANDLE, err_buffer_, err_console_);
    err_console_->setf(std::ios::unitbuf);  // as std::cerr: each message at once
    err_ = err_console_.get();
  }
}

ConsoleStreams::~ConsoleStreams() {
  out_->flush();
  err_->flush();
}

bool ConsoleStreams::waits_for_key(std::size_t argument_count) const {
  DWORD processes[2];
  const DWORD attached = GetConsoleProcessList(processes, 2);
  return waits_for_key_at_the_end(argument_count, attached, is_console(STD_INPUT_HANDLE),
                                  out_is_console_);
}

void ConsoleStreams::wait_for_key() {
  FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
  _getwch();
}

}  // namespace quillmere::cli

#endif  // _WIN32
