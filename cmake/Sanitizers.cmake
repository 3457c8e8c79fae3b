# AddressSanitizer + UndefinedBehaviorSanitizer for the dev preset.
add_library(quillmere_sanitizers INTERFACE)
if(QUILLMERE_SANITIZE)
  target_compile_options(quillmere_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(quillmere_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
