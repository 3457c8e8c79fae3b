// Quillmere: batch find-and-replace over text files, in one window.
#include <iostream>
#include <string_view>

#include "app/window/start_gui.h"
#ifndef _WIN32
#include "desktop/data_folder.h"
#endif

int main(int argc, char** argv) {
#ifndef _WIN32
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
