// quillmere-batch entry point.
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch_main.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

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
  // Console lines are UTF-8; a console shows them as such only when told so.
  SetConsoleOutputCP(CP_UTF8);
  const std::vector<std::string> args = utf8_arguments();
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
#endif
  return quillmere::cli::run_batch(args, std::cout, std::cerr);
}
