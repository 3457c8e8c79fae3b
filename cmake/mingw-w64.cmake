# Toolchain for the 64-bit Windows build with Debian's mingw-w64 cross compilers. The posix
# thread model is needed: the win32 variant has no std::thread or std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLMERE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLMERE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLMERE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLMERE_MINGW_TRIPLET}-windres)

# Without a prefix given, the one scripts/windows.sh builds: $QUILLMERE_WINDOWS_CACHE/deps/prefix
# (by default /var/cache/quillmere-windows/deps/prefix).
if(NOT CMAKE_PREFIX_PATH)
  if(DEFINED ENV{QUILLMERE_WINDOWS_CACHE} AND NOT "$ENV{QUILLMERE_WINDOWS_CACHE}" STREQUAL "")
    set(CMAKE_PREFIX_PATH "$ENV{QUILLMERE_WINDOWS_CACHE}/deps/prefix")
  else()
    set(CMAKE_PREFIX_PATH /var/cache/quillmere-windows/deps/prefix)
  endif()
endif()

# Libraries, headers and packages come from the cross prefix(es) in CMAKE_PREFIX_PATH and the
# mingw-w64 sysroot only; programs (pkg-config, ...) come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLMERE_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must not see the build machine's own .pc files.
set(_quillmere_pc_dirs "")
foreach(_prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND _quillmere_pc_dirs "${_prefix}/lib/pkgconfig")
endforeach()
if(_quillmere_pc_dirs)
  string(REPLACE ";" ":" _quillmere_pc_dirs "${_quillmere_pc_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${_quillmere_pc_dirs}")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/nonexistent")
endif()
set(ENV{PKG_CONFIG_PATH} "")

# PCRE2 is a static library in the cross prefix; code that includes pcre2.h without linking
# PkgConfig::PCRE2 (tests that compile patterns themselves) must know that too.
set(CMAKE_C_FLAGS_INIT "-DPCRE2_STATIC")
set(CMAKE_CXX_FLAGS_INIT "-DPCRE2_STATIC")

# The C++ runtime, libgcc and winpthread are linked in, so the programs need no mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs are listed when CTest runs them (under an emulator), not while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
