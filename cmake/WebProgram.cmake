# The page's program (browser build): build/web/bin/donut.js, donut.wasm, donut.worker.js and
# the asset pack donut.data. Included by app/CMakeLists.txt after the donut target.

# The browser's side of the program: its frame loop, and the place for the page's backends
# (their sources are added to this library; link options it needs go on it as INTERFACE).
add_library(donut_web_platform STATIC ${PROJECT_SOURCE_DIR}/app/web/FrameLoopWeb.cpp
                                      ${PROJECT_SOURCE_DIR}/app/web/NoProcesses.cpp)
target_link_libraries(donut_web_platform PUBLIC donut_app)
target_link_libraries(donut PRIVATE donut_web_platform)

# The game is a static library here (a shared one on a computer, where every object of it is
# loaded): its screens register themselves from objects that nothing names, so the program takes
# every object of it.
target_link_options(donut PRIVATE
  "SHELL:-Wl,--whole-archive $<TARGET_FILE:donut_game> -Wl,--no-whole-archive")

# The asset pack the build generates (tools/assets) goes into donut.data, seen by the program
# at /assets, where it looks by default.
set(DONUT_WEB_ASSETS ${CMAKE_BINARY_DIR}/assets)
set(DONUT_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${DONUT_WEB_FONT})
  message(FATAL_ERROR "${DONUT_WEB_FONT} is missing (Debian's fonts-dejavu-core)")
endif()
add_dependencies(donut donut_assets)
set_property(TARGET donut APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/assets.stamp)

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.json
     "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(donut PRIVATE
  # Every worker the engine starts is made before main() runs (cmake/Web.cmake).
  -sPTHREAD_POOL_SIZE=${DONUT_WEB_THREADS}
  # Memory may grow; emscripten's note that growth slows the JavaScript side's memory views a
  # little with threads is known and left out of the build's output.
  -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth
  -sINITIAL_MEMORY=268435456
  -sMAXIMUM_MEMORY=2147483648
  -sENVIRONMENT=web,worker
  # JavaScript helpers that SDL's browser audio calls (emscripten's own SDL port asks for them
  # the same way; their names start with "$", so they are read from a file, past the shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.json
  # The page passes the program's options as Module.arguments and may reach its files.
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  # (each "SHELL:" keeps its option whole: options that repeat are otherwise merged into one)
  "SHELL:--preload-file ${DONUT_WEB_ASSETS}@/assets"
  # The face of the text labels, where the text rasterizer looks for it (fonts-dejavu-core).
  "SHELL:--preload-file ${DONUT_WEB_FONT}@${DONUT_WEB_FONT}")

# More link options for a look inside (e.g. -sASSERTIONS=1;-sSAFE_HEAP=1), ";"-separated.
set(DONUT_WEB_LINK_OPTIONS "" CACHE STRING "Extra link options of the page's program")
target_link_options(donut PRIVATE ${DONUT_WEB_LINK_OPTIONS})

# What a player downloads, with the sizes, once every build ends.
add_custom_target(donut_web_downloads ALL
  COMMAND ${CMAKE_COMMAND} -DDIR=$<TARGET_FILE_DIR:donut> -DNAME=donut
          -P ${PROJECT_SOURCE_DIR}/cmake/WebDownloads.cmake
  DEPENDS donut
  VERBATIM)
