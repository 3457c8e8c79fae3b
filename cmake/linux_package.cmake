# The Linux install layout and the Debian package (cpack -G DEB from a release build).
#
#   /usr/bin/quillmere, /usr/bin/quillmere-batch          (install rules of src/app, src/cli)
#   /usr/share/quillmere/3232.ico, usage.html             (install rule of src/desktop)
#   /usr/share/icons/hicolor/<n>x<n>/apps/quillmere.png   the sizes of 3232.ico
#   /usr/share/applications/quillmere.desktop             the menu entry
#   /usr/share/doc/quillmere/copyright, changelog.gz
#   /usr/share/man/man1/quillmere.1.gz, quillmere-batch.1.gz
#
# The menu entry starts `quillmere --in-data-folder`, so the program works in its data folder
# ($XDG_DATA_HOME/quillmere, by default ~/.local/share/quillmere) wherever it is started.
include(GNUInstallDirs)

set(QUILLMERE_PACKAGE_MAINTAINER
    "Quillmere maintainers <maintainers@users.noreply.c-seed-859d5c96.example>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

set(_linux_resources ${PROJECT_SOURCE_DIR}/resources/linux)
set(_package_files ${PROJECT_BINARY_DIR}/package)

# The icon theme wants each size as a PNG of its own; they are taken out of 3232.ico so
# that the menu shows exactly the picture of the window and the desktop launcher.
find_program(QUILLMERE_ICOTOOL icotool REQUIRED)
set(_theme_icons "")
foreach(size 16 32 48 256)
  set(_png ${_package_files}/icons/${size}x${size}/apps/quillmere.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_package_files}/icons/${size}x${size}/apps
    COMMAND ${QUILLMERE_ICOTOOL} --extract --width=${size} --height=${size} --output=${_png}
            ${PROJECT_SOURCE_DIR}/resources/3232.ico
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/3232.ico
    VERBATIM)
  list(APPEND _theme_icons ${_png})
endforeach()

# The changelog lintian asks of every package and the manual pages, compressed as it asks
# (gzip -9, no name or time inside). The changelog's date honours SOURCE_DATE_EPOCH.
find_program(QUILLMERE_GZIP gzip REQUIRED)
string(TIMESTAMP QUILLMERE_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${_linux_resources}/changelog.in ${_package_files}/changelog @ONLY)
set(_compressed "")
foreach(source ${_package_files}/changelog ${_linux_resources}/quillmere.1
               ${_linux_resources}/quillmere-batch.1)
  get_filename_component(_name ${source} NAME)
  set(_gz ${_package_files}/gz/${_name}.gz)
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_package_files}/gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${_package_files}/gz/${_name}
    COMMAND ${QUILLMERE_GZIP} -9nf ${_package_files}/gz/${_name}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND _compressed ${_gz})
endforeach()

add_custom_target(quillmere_package_files ALL DEPENDS ${_theme_icons} ${_compressed})

foreach(size 16 32 48 256)
  install(FILES ${_package_files}/icons/${size}x${size}/apps/quillmere.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_linux_resources}/quillmere.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_linux_resources}/copyright ${_package_files}/gz/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmere)
install(FILES ${_package_files}/gz/quillmere.1.gz ${_package_files}/gz/quillmere-batch.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package. Its library dependencies are computed by dpkg-shlibdeps (libopencc among
# them); the Tcl packages that the window loads by name (tkdnd for dropped files, img::ico
# for the window icon) and OpenCC's dictionaries, which the conversion rules read from
# /usr/share/opencc, are named here, as are what it can do without: xdg-open for the usage page and folders,
# and a font with Chinese characters.
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${QUILLMERE_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGE_CONTACT ${QUILLMERE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "batch find and replace in text files, with a Chinese window")
# (Lines of at most 80 characters, as the package description wants them.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillmere collects text files in a list and applies an ordered list of find
and replace rules to each of them: literal texts, texts with escapes, or
regular expressions whose replacements can number their matches (1, 2, 3 or
in Chinese numerals). Each file is read as UTF-8, GBK, GB2312, GB18030 or
UTF-16, or in a chosen encoding (also Big5, Shift_JIS, EUC-JP, EUC-KR), and
written as a copy beside it, by default in UTF-8. The rule lists are kept in
JSON files.

The package holds the window program quillmere, whose user interface is in
Chinese, and the command-line tool quillmere-batch, which runs the same
conversions from scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tkdnd, libtk-img, libopencc-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
