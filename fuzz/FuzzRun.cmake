# Runs one fuzz program briefly: cmake -DPROGRAM=... -DCORPUS=... -DCASES=... -DWORK=...
# -DRUNS=N -P FuzzRun.cmake. Fails with the program's report when it finds anything.
if(NOT EXISTS ${PROGRAM})
  message(FATAL_ERROR "${PROGRAM} is missing: build the fuzz preset first (./test does)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new ${WORK}/findings ${WORK}/tmp)
# The program's scratch files: a program stopped by a finding cannot remove them itself, and the
# next run empties this folder.
set(ENV{TMPDIR} ${WORK}/tmp)
set(corpora ${WORK}/new ${CORPUS})
if(EXISTS ${CASES})
  list(APPEND corpora ${CASES})
endif()
# Reports name files and lines (Debian's clang 16 links a symbolizer that is not installed).
if(EXISTS /usr/bin/llvm-symbolizer)
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:external_symbolizer_path=/usr/bin/llvm-symbolizer")
endif()
execute_process(COMMAND ${PROGRAM} -runs=${RUNS} -seed=1 -timeout=60 -rss_limit_mb=3072
                        -print_final_stats=1 -artifact_prefix=${WORK}/findings/ ${corpora}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  file(GLOB findings ${WORK}/findings/*)
  message(FATAL_ERROR "${log}\n${PROGRAM} found a fault (status ${status}); the input: ${findings}\n"
                      "Replay it: ${PROGRAM} <input>")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" units "${log}")
string(REGEX MATCH "stat::average_exec_per_sec: *[0-9]+" speed "${log}")
message(STATUS "${units}, ${speed}")
