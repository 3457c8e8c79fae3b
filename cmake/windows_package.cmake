# The Windows runnable folder and its two packages: a portable zip and a per-user installer
# (NSIS, template cmake/NSIS.template.in). Everything here is in the install component
# runnable_folder, which is all CPack packs on Windows:
#
#   Quillmere.exe, quillmere-batch.exe, the DLLs they need (Tcl, Tk, zlib), lib\ with Tcl's
#   and Tk's script libraries, 3232.ico and usage.html, opencc\ with the conversion rules'
#   configurations and dictionaries (in a build with OpenCC); no test programs.
#
# The program keeps its rule files and settings in its working folder, which its desktop
# shortcut and the installer's Start-menu entry set to the program's folder; the uninstaller
# therefore removes the files it installed by name and leaves whatever else is there.
set(QUILLMERE_PACKAGE_COMPONENT runnable_folder)

install(PROGRAMS $<TARGET_FILE:quillmere> DESTINATION . RENAME Quillmere.exe
        COMPONENT ${QUILLMERE_PACKAGE_COMPONENT})
install(PROGRAMS $<TARGET_FILE:quillmere-batch> DESTINATION .
        COMPONENT ${QUILLMERE_PACKAGE_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/resources/3232.ico ${PROJECT_SOURCE_DIR}/docs/usage.html
        DESTINATION . COMPONENT ${QUILLMERE_PACKAGE_COMPONENT})

# The conversion rules' OpenCC data in opencc\ beside the programs (Debian's
# architecture-independent libopencc-data: the ten configurations and the dictionaries),
# also in the build folder, where the tests run the programs under Wine.
if(QUILLMERE_HAS_OPENCC)
  install(FILES ${QUILLMERE_OPENCC_DATA_FILES} DESTINATION opencc
          COMPONENT ${QUILLMERE_PACKAGE_COMPONENT})
  add_custom_target(quillmere_opencc_data ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/opencc
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QUILLMERE_OPENCC_DATA_FILES}
            ${PROJECT_BINARY_DIR}/opencc
    COMMENT "OpenCC's configurations and dictionaries beside the programs")
endif()

# Tcl and Tk come from the cross prefix: the DLLs from its bin/, the script libraries from
# its lib/ (tcl8/ holds the modules: msgcat with Tk's translated texts, clock formats). The
# window program points Tcl at lib\ beside itself.
get_filename_component(_quillmere_tcl_prefix "${TCL_LIBRARY}" DIRECTORY)
get_filename_component(_quillmere_tcl_prefix "${_quillmere_tcl_prefix}" DIRECTORY)
set(QUILLMERE_TCL_DLL_DIR "${_quillmere_tcl_prefix}/bin")
foreach(_library IN ITEMS tcl8.6 tcl8 tk8.6)
  if(NOT IS_DIRECTORY "${_quillmere_tcl_prefix}/lib/${_library}")
    message(FATAL_ERROR "${_quillmere_tcl_prefix}/lib/${_library} is missing: the cross prefix "
                        "lacks Tcl's or Tk's script library")
  endif()
  install(DIRECTORY "${_quillmere_tcl_prefix}/lib/${_library}" DESTINATION lib
          COMPONENT ${QUILLMERE_PACKAGE_COMPONENT})
endforeach()

# The DLLs the programs import, and the ones those import, that are ours to ship: found in
# the cross prefix or the mingw-w64 runtime. System DLLs are found in neither and stay out.
# tk86.dll is named too: Tcl loads it, and what it needs must be there as well.
file(GLOB _quillmere_mingw_runtime_dirs LIST_DIRECTORIES true
     /usr/lib/gcc/${QUILLMERE_MINGW_TRIPLET}/*-posix)
set(_quillmere_dll_dirs "${QUILLMERE_TCL_DLL_DIR}" ${_quillmere_mingw_runtime_dirs}
    /usr/${QUILLMERE_MINGW_TRIPLET}/lib)
if(NOT CMAKE_OBJDUMP)
  message(FATAL_ERROR "no objdump for Windows programs (binutils-mingw-w64-x86-64)")
endif()
install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES \"$<TARGET_FILE:quillmere>\" \"$<TARGET_FILE:quillmere-batch>\"
    LIBRARIES \"${QUILLMERE_TCL_DLL_DIR}/tk86.dll\"
    DIRECTORIES ${_quillmere_dll_dirs}
    RESOLVED_DEPENDENCIES_VAR quillmere_dlls
    UNRESOLVED_DEPENDENCIES_VAR quillmere_system_dlls)
  file(INSTALL \"${QUILLMERE_TCL_DLL_DIR}/tk86.dll\" \${quillmere_dlls}
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
" COMPONENT ${QUILLMERE_PACKAGE_COMPONENT})

# --- CPack --------------------------------------------------------------------------------

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};${QUILLMERE_PACKAGE_COMPONENT};/")
set(CPACK_PACKAGE_NAME Quillmere)
set(CPACK_PACKAGE_VENDOR Quillmere)
set(CPACK_PACKAGE_VERSION "${QUILLMERE_VERSION_TEXT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "批量查找替换工具")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillmere)
# The uninstall entry: HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quillmere)
# Quillmere-1.9.85.10.18-windows-x64.zip; the installer's name is set per generator below.
set(CPACK_PACKAGE_FILE_NAME "Quillmere-${QUILLMERE_VERSION_TEXT}-windows-x64")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/windows_package_per_generator.cmake")
# The zip unpacks into one folder of the zip's name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# NSIS: cmake/NSIS.template.in (CPack takes the first NSIS.template.in in CMAKE_MODULE_PATH)
# makes a 64-bit Unicode, per-user installer.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
set(CPACK_NSIS_DISPLAY_NAME Quillmere)
set(CPACK_NSIS_PACKAGE_NAME Quillmere)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/3232.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/3232.ico")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
