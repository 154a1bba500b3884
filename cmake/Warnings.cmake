# Compiler flags shared by every target of the project.
add_library(donut_flags INTERFACE)
target_compile_options(donut_flags INTERFACE -Wall -Wextra -Wpedantic)
if(DONUT_WERROR)
  target_compile_options(donut_flags INTERFACE -Werror)
endif()
if(DONUT_SANITIZE)
  target_compile_options(donut_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(donut_flags INTERFACE -fsanitize=address,undefined)
  # The sanitizer run-time defaults go into every program (a library cannot carry them).
  target_sources(donut_flags INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp>)
endif()
# The leak preset: the leak checker alone, with its plain allocator (no quarantine, no shadow),
# so that what is resident is about what the release build holds (tools/scripts/soak.sh).
if(DONUT_SANITIZE_LEAK)
  target_compile_options(donut_flags INTERFACE -fsanitize=leak -fno-omit-frame-pointer)
  target_link_options(donut_flags INTERFACE -fsanitize=leak)
  target_sources(donut_flags INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp>)
endif()
# The fuzz preset (clang): every library gets libFuzzer's coverage hooks and both sanitizers;
# the fuzz programs link libFuzzer itself (fuzz/CMakeLists.txt). Build-time tools that are not
# fuzzed carry the target property DONUT_FUZZ_PLAIN and are built plainly (much faster).
if(DONUT_FUZZ)
  set(fuzzed "$<NOT:$<BOOL:$<TARGET_PROPERTY:DONUT_FUZZ_PLAIN>>>")
  target_compile_options(donut_flags INTERFACE
    "$<${fuzzed}:-fsanitize=fuzzer-no-link,address,undefined;-fno-sanitize-recover=undefined;-fno-omit-frame-pointer;-O1>")
  target_link_options(donut_flags INTERFACE "$<${fuzzed}:-fsanitize=address,undefined>")
endif()
# GCC 12 reports false -Wrestrict overlaps inside std::string at -O2 and above (GCC bug 105651):
# plain string concatenations trip it. The check is switched off for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(donut_flags INTERFACE -Wno-restrict)
endif()
