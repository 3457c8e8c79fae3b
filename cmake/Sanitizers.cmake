# AddressSanitizer + UndefinedBehaviorSanitizer for the dev and fuzz presets; for the fuzz
# targets every library is also built with libFuzzer's coverage instrumentation.
add_library(quillmere_sanitizers INTERFACE)
if(QUILLMERE_SANITIZE)
  target_compile_options(quillmere_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(quillmere_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
if(QUILLMERE_BUILD_FUZZERS)
  target_compile_options(quillmere_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
