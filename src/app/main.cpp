// Quillmere: batch find-and-replace over text files, in one window.
#include "app/start_gui.h"

int main(int /*argc*/, char** argv) {
  return quillmere::start_gui(argv[0]);
}
