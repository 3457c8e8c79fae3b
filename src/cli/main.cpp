// quillmere-batch entry point.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch_main.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "cli/batch_options.h"
#include "cli/console_decisions.h"
#include "cli/windows_console_streams.h"
#include "text/wide_text.h"

// The command line as UTF-8, whatever the system code page is.
static std::vector<std::string> utf8_arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide && i < count; ++i) args.push_back(quillmere::wide_to_utf8(wide[i]));
  LocalFree(wide);
  return args;
}
#endif

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
#ifdef _WIN32
  (void)argc;
  (void)argv;
  const std::vector<std::string> args = utf8_arguments();
  // A console gets its lines as UTF-16 text, whatever its code page; a file or a pipe
  // gets the UTF-8 bytes.
  quillmere::cli::ConsoleStreams console;
  if (console.waits_for_key(args.size())) {
    // Started by a double click: the usage stays on screen until a key is pressed.
    console.out() << quillmere::cli::kUsage << '\n' << quillmere::cli::kPressAnyKey << std::flush;
    quillmere::cli::ConsoleStreams::wait_for_key();
    console.out() << '\n' << std::flush;
    return 0;
  }
  return quillmere::cli::run_batch(args, console.out(), console.err());
#else
  // A copy past the file size limit (ulimit -f) is then a failed write of that file, said
  // in words, instead of a signal that ends the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return quillmere::cli::run_batch(args, std::cout, std::cerr);
#endif
}
