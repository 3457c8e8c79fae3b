# Windows only: the icon, version information and manifest of resources/quillmere.rc,
# compiled by the resource compiler (mingw-w64's windres) into an executable.
#
#   quillmere_add_windows_resources(<target> [BATCH_TOOL])
#
# BATCH_TOOL gives the version resource the batch tool's file name and description.
function(quillmere_add_windows_resources target)
  cmake_parse_arguments(ARG "BATCH_TOOL" "" "" ${ARGN})
  set(script ${PROJECT_SOURCE_DIR}/resources/quillmere.rc)
  target_sources(${target} PRIVATE ${script})
  target_link_libraries(${target} PRIVATE quillmere_version)
  if(ARG_BATCH_TOOL)
    target_compile_definitions(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:QUILLMERE_BATCH_TOOL>)
  endif()
  # windres writes no list of the files a script reads; these are they.
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS
    "${PROJECT_SOURCE_DIR}/resources/3232.ico;${PROJECT_SOURCE_DIR}/resources/quillmere.manifest;${PROJECT_BINARY_DIR}/generated/quillmere_version.h")
endfunction()
