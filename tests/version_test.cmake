# SPDX-License-Identifier: MIT
# Every built program holds "NAME VERSION" as a plain string, as `strings FILE
# | grep 16_checker` finds it; each protocol program says it in its usage
# line; the silent checker says nothing, whatever its arguments.
#
#   cmake -DBIN_DIR=build -DPROGRAMS=16_checker,16_checker_kattis -DVERSION=1.0.0 -P tests/version_test.cmake

cmake_minimum_required(VERSION 3.20)

function(fail what)
  message(SEND_ERROR "FAILED: ${what}")
endfunction()

string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  set(exe "${BIN_DIR}/${program}${CMAKE_EXECUTABLE_SUFFIX}")
  file(STRINGS "${exe}" found REGEX "^${program} ${VERSION}$")
  if(NOT found)
    fail("${program}: no string \"${program} ${VERSION}\" in ${exe}")
  endif()
  # No arguments: a usage error, which names the program and the version.
  # SYZOJ's and Vijos' programs take none and the validators read standard input.
  if(program MATCHES "^16_checker_(syzoj|vijos|.*_contestant)$" OR program MATCHES "^16_validator")
    continue()
  endif()
  execute_process(COMMAND "${exe}" INPUT_FILE /dev/null OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE status)
  if(program STREQUAL "16_checker")
    foreach(args "" "--version" "-h;--help" "-v")
      execute_process(COMMAND "${exe}" ${args} INPUT_FILE /dev/null OUTPUT_VARIABLE out ERROR_VARIABLE err
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 1 OR NOT "${out}${err}" STREQUAL "")
        fail("16_checker ${args}: status ${status}, printed: ${out}${err}")
      endif()
    endforeach()
  elseif(NOT "${out}${err}" MATCHES "usage: [^\n]*; ${program} ${VERSION}")
    fail("${program}: the usage line does not name the program and the version: ${out}${err}")
  endif()
endforeach()
