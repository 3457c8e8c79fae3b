# Installs OpenCC's static library, its public headers (and the generated opencc_config.h)
# into PREFIX, with a pkg-config file the project's Dependencies.cmake finds.
#
#   cmake -DSOURCE=SRC -DBINARY=BUILD -DPREFIX=PREFIX -P install_opencc.cmake
file(GLOB_RECURSE library "${BINARY}/*libopencc.a")
if(NOT library)
  message(FATAL_ERROR "no libopencc.a in ${BINARY}")
endif()
list(GET library 0 library)
file(COPY "${library}" DESTINATION "${PREFIX}/lib")
file(GLOB headers "${SOURCE}/src/*.hpp" "${SOURCE}/src/*.h")
file(GLOB_RECURSE generated "${BINARY}/opencc_config.h")
file(COPY ${headers} ${generated} DESTINATION "${PREFIX}/include/opencc")
file(WRITE "${PREFIX}/lib/pkgconfig/opencc.pc"
"prefix=${PREFIX}
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: opencc
Description: Open Chinese Convert
Version: 1.1
Libs: -L\${libdir} -lopencc
Cflags: -I\${includedir}/opencc -I\${includedir}
")
