# The tests' temporary folder DIR: MODE=setup empties it before the tests; MODE=check fails when a
# test left anything in it, naming what.
cmake_minimum_required(VERSION 3.25)
if(MODE STREQUAL "setup")
  file(REMOVE_RECURSE ${DIR})
  file(MAKE_DIRECTORY ${DIR})
  return()
endif()
file(GLOB left LIST_DIRECTORIES true RELATIVE ${DIR} ${DIR}/*)
if(left)
  list(JOIN left "\n  " names)
  message(FATAL_ERROR "Tests left these in ${DIR}:\n  ${names}")
endif()
message(STATUS "the tests left nothing in ${DIR}")
