// Quillmere: batch find-and-replace over text files, in one window.
#include <csignal>
#include <iostream>
#include <string_view>

#include "app/window/start_gui.h"
#ifndef _WIN32
#include "desktop/data_folder.h"
#endif

int main(int argc, char** argv) {
#ifndef _WIN32
  // A copy or rule file past the file size limit (ulimit -f) is then a failed write, said
  // in words, instead of a signal that ends the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // The menu entry, the desktop launcher and scripts/run.sh start the program with this
  // option, so that its rule files are in one folder however it was started.
  if (argc == 2 && argv[1] == quillmere::desktop::kDataFolderOption) {
    quillmere::desktop::enter_data_folder(
        [](const std::string& line) { std::cerr << line << std::endl; });
  }
#else
  (void)argc;
#endif
  return quillmere::start_gui(argv[0]);
}
