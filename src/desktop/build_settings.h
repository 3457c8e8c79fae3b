// Settings fixed when the program is built (filled in by CMake).
#pragma once

namespace quillmere::desktop {

// The usage page address chosen at build time; empty means the shipped page.
extern const char* const kConfiguredUsageAddress;

// Where the installed resources lie, relative to the installed executable's folder.
extern const char* const kInstalledResourceFolder;

// The source tree's docs folder, for runs straight from a build folder.
extern const char* const kSourceDocsFolder;

}  // namespace quillmere::desktop
