# The version header (quillmere_version.h) for C++ and for the Windows resource script,
# made from QUILLMERE_VERSION_TEXT; targets that show the version link quillmere_version.
string(REPLACE "." "," QUILLMERE_VERSION_NUMBERS "${QUILLMERE_VERSION_FOUR}")
configure_file(${PROJECT_SOURCE_DIR}/resources/quillmere_version.h.in
               ${PROJECT_BINARY_DIR}/generated/quillmere_version.h @ONLY)

add_library(quillmere_version INTERFACE)
target_include_directories(quillmere_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
