# Runs every program of the build's bin folder (all of them take --help) and fails when one lacks
# the run-time defaults of cmake/SanitizerDefaults.cpp (its leak check at exit would then crash
# now and then).
file(GLOB programs LIST_DIRECTORIES false ${BIN_DIR}/*)
set(checked 0)
foreach(program IN LISTS programs)
  # help=1 makes the sanitizer print every option with its value before the program starts.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=help=1 ${program} --help
                  OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT "${out}${err}" MATCHES "intercept_tls_get_addr[^\n]*\n[^\n]*Current Value: false")
    message(FATAL_ERROR "${program} runs with the leak checker's TLS guess switched on")
  endif()
  math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no programs found in ${BIN_DIR}")
endif()
message(STATUS "${checked} programs carry the sanitizer defaults")
