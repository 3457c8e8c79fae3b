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
