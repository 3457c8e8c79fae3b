# Third-party libraries, all from the distribution's packages (or, for the Windows
# cross build, from the prefix given in CMAKE_PREFIX_PATH).
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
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
# the Windows programs find theirs beside themselves.
pkg_check_modules(OPENCC REQUIRED IMPORTED_TARGET opencc)
add_library(Quillmere::OpenCC ALIAS PkgConfig::OPENCC)
if(NOT WIN32)
  pkg_get_variable(opencc_prefix opencc prefix)
  find_path(QUILLMERE_OPENCC_DATA_DIR t2s.json
            PATHS "${opencc_prefix}/share/opencc" /usr/share/opencc NO_DEFAULT_PATH
            DOC "the folder of OpenCC's configuration files and dictionaries")
  if(NOT QUILLMERE_OPENCC_DATA_DIR)
    message(FATAL_ERROR "OpenCC's t2s.json was not found (package libopencc-data)")
  endif()
endif()
