// Test support: the separator the system joins a folder and a name with, as the programs
// print an output folder's copy (out/xOK.txt, on Windows out\xOK.txt). A string literal.
#pragma once

#ifdef _WIN32
#define QUILLMERE_NATIVE_SEPARATOR "\\"
#else
#define QUILLMERE_NATIVE_SEPARATOR "/"
#endif
