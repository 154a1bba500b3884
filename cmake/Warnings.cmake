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
endif()
