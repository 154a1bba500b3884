# Fails when an object file of the game or the engine holds process-wide state (a variable at
# namespace scope or a static one inside a function) but registers no reset with
# engine::ResetRegistry, so that a reset of the process would leave it as it was. OBJECTS names a
# file listing the object files, one a line; NM is the nm program.
#
cmake_minimum_required(VERSION 3.25)
# Constants are named kSomething and are not state. The state below is left alone on purpose:
set(exempt
    # the registry itself and the scene table's registrations, fixed when the library loads
    "ResetRegistry.*resets\\(\\)::list"
    "registrations\\(\\)::fills"
    # constant values handed out by reference
    "VexoSceneTable::getEntry\\(int\\)::none"
    "PlistValue::as(Dictionary|Array).*::empty$"
    "commonMembers\\(\\)::members"
    "parse(Property|Ease)\\(.*\\)::names"
    # emptied by the frame driver's own reset
    "AutoreleasePool::current\\(\\)::pool"
    # chosen by the program or the test harness, not by the game
    "engine::\\(anonymous namespace\\)::g(Sink|Level)$"
    # a lock, which keeps nothing between its uses: the text backend's opening of fonts
    "openLock\\(\\)::lock$"
    # once per process: curl's and SDL's set-up, and the bridge the JVM makes when it loads us
    "initCurlOnce\\(\\)::initialised"
    "pinGraphicsLibraries\\(\\)::done"
    "gJniBackend$")
file(STRINGS ${OBJECTS} objects)
set(problems "")
foreach(object IN LISTS objects)
  execute_process(COMMAND ${NM} -C ${object} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${object}")
  endif()
  if(listing MATCHES "engine::ResetRegistry::Entry::Entry\\(")
    continue()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(state "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[0-9a-f]+ [bBdD] (.*)$")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "^(guard variable|vtable|typeinfo|__|_GLOBAL)" OR name MATCHES "\\.L"
       OR name MATCHES "(^|::)k[A-Z][A-Za-z0-9]*$")
      continue()
    endif()
    set(skip FALSE)
    foreach(pattern IN LISTS exempt)
      if(name MATCHES "${pattern}")
        set(skip TRUE)
      endif()
    endforeach()
    if(NOT skip)
      string(APPEND state "\n    ${name}")
    endif()
  endforeach()
  if(state)
    get_filename_component(file ${object} NAME)
    string(APPEND problems "\n  ${file}:${state}")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "Process-wide state without a reset (register one with "
                      "engine::ResetRegistry::Entry beside it):${problems}")
endif()
list(LENGTH objects count)
message(STATUS "every process-wide state of ${count} object files has a reset")
