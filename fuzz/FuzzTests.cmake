# The brief run of every fuzz program as a test of the sanitizer build: the programs of the fuzz
# build in DONUT_FUZZ_DIR (./test builds it first) replay their seed corpus and the committed
# inputs of fuzz/cases/<name>/ (past findings, hand-written edge cases), then try a fixed number of new inputs from a fixed seed,
# so that a run repeats exactly. New inputs and findings go to DONUT_FUZZ_DIR/brief/<name>/.
include(${PROJECT_SOURCE_DIR}/fuzz/FuzzTargets.cmake)
foreach(entry IN LISTS DONUT_FUZZ_TARGETS)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 name)
  list(GET entry 1 runs)
  add_test(NAME fuzz_${name}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=${DONUT_FUZZ_DIR}/bin/fuzz_${name}
                   -DCORPUS=${DONUT_FUZZ_DIR}/corpus/${name}
                   -DCASES=${PROJECT_SOURCE_DIR}/fuzz/cases/${name}
                   -DWORK=${DONUT_FUZZ_DIR}/brief/${name} -DRUNS=${runs}
                   -P ${PROJECT_SOURCE_DIR}/fuzz/FuzzRun.cmake)
  donut_test_properties(fuzz_${name})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 600)
endforeach()
