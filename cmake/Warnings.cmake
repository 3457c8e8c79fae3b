# Warning flags shared by every target of the project; QUILLMERE_WERROR makes them errors.
option(QUILLMERE_WERROR "Treat compiler warnings in the project's own code as errors" OFF)

add_library(quillmere_warnings INTERFACE)
target_compile_options(quillmere_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough>)
if(QUILLMERE_WERROR)
  target_compile_options(quillmere_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
