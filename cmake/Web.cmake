# The browser build (the web preset: Debian's emscripten). Included by the top CMakeLists.txt
# before any target when the compiler is emscripten's.
#
# The third-party libraries (zlib, libpng, freetype, pugixml, SDL2, SDL2_image, SDL2_ttf,
# SDL2_mixer) are built once per build folder from Debian's source packages by
# tools/web/build-libs.sh, here at configure time so that the find_package and pkg-config calls
# of the engine find them; a second configure finds the stamps and builds nothing.
set(DONUT_WEB_LIBS_DIR ${CMAKE_BINARY_DIR}/third-party CACHE PATH
    "Where the third-party libraries of the browser build are fetched, built and installed")
set(DONUT_WEB_LIB_JOBS "" CACHE STRING
    "Build jobs for the third-party libraries of the browser build (empty: every core)")
# Threads of the engine that may run at once: the picture decode-ahead (3), the studio files'
# (1), the text worker (1), the settings writer (1), the paced release (1) and a few PNG writes
# (the browser decodes the sounds itself). The pool is made before main() runs, so no thread ever waits for the page's
# main thread to make its worker.
set(DONUT_WEB_THREADS 16 CACHE STRING "Workers made at start (-sPTHREAD_POOL_SIZE)")

set(jobs ${DONUT_WEB_LIB_JOBS})
if(NOT jobs)
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/tools/web/build-libs.sh ${DONUT_WEB_LIBS_DIR} ${jobs}
  RESULT_VARIABLE libs_result)
if(NOT libs_result EQUAL 0)
  message(FATAL_ERROR "The third-party libraries of the browser build did not build (see the "
                      "lines above and the logs in ${DONUT_WEB_LIBS_DIR}/build)")
endif()

set(DONUT_WEB_PREFIX ${DONUT_WEB_LIBS_DIR}/prefix)
list(APPEND CMAKE_PREFIX_PATH ${DONUT_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${DONUT_WEB_PREFIX})
# pkg-config sees the WebAssembly libraries only, never the machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${DONUT_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Every object shares the program's memory with its workers.
add_compile_options(-pthread)
add_link_options(-pthread)
# No exception is caught anywhere (a JSON syntax error is a result, engine/json), so they stay
# off: with them on, every call from a function that has something to clean up went out to
# JavaScript and back, and an update took half as long again.
