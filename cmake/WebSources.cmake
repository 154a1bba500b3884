# Sources that only the browser build (the web preset) compiles: the native builds' check that
# every source belongs to a target counts them as belonging (cmake/SourceCheck.cmake). They are
# the browser backends (folders named web/ under engine/, game/ and app/) and the browser tests'
# wasm programs (tests/web, built by tests/web/build.sh).
file(GLOB_RECURSE DONUT_WEB_ONLY_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp
     ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/app/*.cpp)
list(FILTER DONUT_WEB_ONLY_SOURCES INCLUDE REGEX "/web/[^/]+\\.cpp$")
file(GLOB_RECURSE web_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/web/*.cpp)
list(APPEND DONUT_WEB_ONLY_SOURCES ${web_test_sources})
