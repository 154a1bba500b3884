# Sources that only the browser build (the web preset) compiles: the native builds' check that
# every source belongs to a target counts them as belonging (cmake/SourceCheck.cmake).
set(DONUT_WEB_ONLY_SOURCES
    ${PROJECT_SOURCE_DIR}/app/web/FrameLoopWeb.cpp
    ${PROJECT_SOURCE_DIR}/app/web/NoProcesses.cpp
    # TEMPORARY until the fetch-based client (engine/net/fetch) lands
    ${PROJECT_SOURCE_DIR}/engine/net/offline/HttpClientOffline.cpp)
