# Third-party libraries, all from the distribution's packages (or, for the Windows
# cross build, from the prefix given in CMAKE_PREFIX_PATH).
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# The encoding detector that doubts a GB-family read (libuchardet-dev; for Windows a
# static library from the superbuild).
pkg_check_modules(UCHARDET REQUIRED IMPORTED_TARGET uchardet)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(Threads REQUIRED)
if(NOT WIN32)
  find_package(Iconv REQUIRED)
endif()
if(QUILLMERE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
# OpenCC, the Simplified and Traditional Chinese conversion library (libopencc-dev), and the
# folder of its configurations and dictionaries (libopencc-data): the system's on Linux;
# the Windows programs find theirs beside themselves. The Windows prefix has it only when
# the superbuild built it (QUILLMERE_DEPS_OPENCC, see cmake/windows_deps): without it the
# Windows programs refuse every conversion rule as unusable (QUILLMERE_HAS_OPENCC off).
if(WIN32)
  pkg_check_modules(OPENCC IMPORTED_TARGET opencc)
  find_library(QUILLMERE_MARISA_LIBRARY NAMES marisa)
  if(OPENCC_FOUND AND QUILLMERE_MARISA_LIBRARY)
    set(QUILLMERE_HAS_OPENCC ON)
    # A static OpenCC: its exports unmarked, marisa-trie linked after it.
    add_library(quillmere_opencc INTERFACE)
    target_link_libraries(quillmere_opencc INTERFACE PkgConfig::OPENCC
                          ${QUILLMERE_MARISA_LIBRARY})
    target_compile_definitions(quillmere_opencc INTERFACE Opencc_BUILT_AS_STATIC)
    add_library(Quillmere::OpenCC ALIAS quillmere_opencc)
  else()
    set(QUILLMERE_HAS_OPENCC OFF)
    message(WARNING "OpenCC is not in the Windows prefix: conversion rules are unusable "
                    "in this build (build cmake/windows_deps with QUILLMERE_DEPS_OPENCC=ON)")
  endif()
else()
  pkg_check_modules(OPENCC REQUIRED IMPORTED_TARGET opencc)
  add_library(Quillmere::OpenCC ALIAS PkgConfig::OPENCC)
  set(QUILLMERE_HAS_OPENCC ON)
  pkg_get_variable(opencc_prefix opencc prefix)
endif()
# The data: the system's for Linux; for Windows the same architecture-independent files of
# this machine's libopencc-data, which the Windows folder ships in opencc\.
if(QUILLMERE_HAS_OPENCC)
  find_path(QUILLMERE_OPENCC_DATA_DIR t2s.json
            PATHS "${opencc_prefix}/share/opencc" /usr/share/opencc NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH
            DOC "the folder of OpenCC's configuration files and dictionaries")
  if(NOT QUILLMERE_OPENCC_DATA_DIR)
    message(FATAL_ERROR "OpenCC's t2s.json was not found (package libopencc-data)")
  endif()
  # What the Windows folder ships: the ten configurations and the dictionaries.
  set(QUILLMERE_OPENCC_CONFIGURATIONS s2t t2s s2tw tw2s s2twp tw2sp s2hk hk2s t2tw t2hk)
  set(QUILLMERE_OPENCC_DATA_FILES "")
  foreach(_name IN LISTS QUILLMERE_OPENCC_CONFIGURATIONS)
    list(APPEND QUILLMERE_OPENCC_DATA_FILES "${QUILLMERE_OPENCC_DATA_DIR}/${_name}.json")
  endforeach()
  file(GLOB _dictionaries "${QUILLMERE_OPENCC_DATA_DIR}/*.ocd2")
  list(APPEND QUILLMERE_OPENCC_DATA_FILES ${_dictionaries})
endif()
