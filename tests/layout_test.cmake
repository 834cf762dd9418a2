# SPDX-License-Identifier: MIT
# The judge-folder layout and the single-file generator, run as the build
# runs them, on small fixtures (layout) and on src/ (single files).
#
#   cmake -DPROJECT_DIR=. -DWORK_DIR=/tmp/x -P tests/layout_test.cmake

cmake_minimum_required(VERSION 3.20)

function(fail what)
  message(SEND_ERROR "FAILED: ${what}")
endfunction()

# Lays out TEMPLATE_DIR with PROGRAMS and KNOWN; result, output in vars.
function(lay_out name programs known result_var output_var)
  set(out "${WORK_DIR}/${name}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE_DIR=${WORK_DIR}/templates -DSINGLE_DIR=${WORK_DIR}/single
            -DBIN_DIR=${WORK_DIR}/bin -DPROGRAMS=${programs} -DKNOWN=${known} -DOUTPUT_DIR=${out}
            -P ${PROJECT_DIR}/cmake/judge_folders.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# A room's layout.txt: PROGRAM KIND PATH, PATH inside the room.
function(write_layout text)
  file(WRITE "${WORK_DIR}/templates/judge/layout.txt" "# PROGRAM KIND PATH\n${text}")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/templates/judge/README.md" "copy chk.cpp\n")
file(WRITE "${WORK_DIR}/templates/judge/check.py" "# the room's loader check\n")
file(WRITE "${WORK_DIR}/templates/judge_check.py" "# what the checks share\n")
file(WRITE "${WORK_DIR}/single/built.cpp" "int main() {}\n")

# A program not built yet leaves out its own file only: the folder's other
# files, templates and built programs alike, are laid out.
write_layout("built source chk.cpp\nlater source secret/chk.cpp\n")
lay_out(skip built later result output)
if(NOT result EQUAL 0)
  fail("a program not built yet stops the layout: ${output}")
endif()
foreach(f judge/README.md judge/chk.cpp)
  if(NOT EXISTS "${WORK_DIR}/skip/${f}")
    fail("${f} is dropped with the program that is not built")
  endif()
endforeach()
file(READ "${WORK_DIR}/skip/judge/chk.cpp" copied)
if(NOT copied STREQUAL "int main() {}\n")
  fail("judge/chk.cpp is not the built program's single file: ${copied}")
endif()
if(EXISTS "${WORK_DIR}/skip/judge/secret/chk.cpp")
  fail("the file of a program not built is laid out")
endif()
# What makes and checks a room does not ship with it.
foreach(f judge/layout.txt judge/check.py judge_check.py)
  if(EXISTS "${WORK_DIR}/skip/${f}")
    fail("${f} is laid out with what ships")
  endif()
endforeach()
if(NOT output MATCHES "judge/secret/chk.cpp left out")
  fail("the file left out is not named: ${output}")
endif()

# Errors: a typo in a program's name, a listed program whose file is
# missing, an unknown kind even for a program not built. CMake folds a long
# message, so a long build path may put a line break inside the words.
foreach(case
    "typo|built source chk.cpp\nbuilt_contestnat source x.cpp\n|built|later|no program of the checker"
    "missing file|later source chk.cpp\n|built,later||later.cpp[ \n]+is"
    "unknown kind|later sauce chk.cpp\n|built|later|unknown kind sauce")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 what)
  list(GET fields 1 layout)
  list(GET fields 2 programs)
  list(GET fields 3 known)
  list(GET fields 4 says)
  string(REPLACE "\\n" "\n" layout "${layout}")
  write_layout("${layout}")
  lay_out(error "${programs}" "${known}" result output)
  if(result EQUAL 0 OR NOT output MATCHES "${says}")
    fail("${what}: status ${result}, said: ${output}")
  endif()
endforeach()

# BASE_contestant is BASE's single file with its define after the version's,
# and nothing else changed but the head's comment.
foreach(program 16_checker_testlib 16_checker_testlib_contestant)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_DIR}/src -DPROGRAM=${program}
            -DOUTPUT=${WORK_DIR}/single/${program}.cpp -DVERSION=0.0.0-test -P ${PROJECT_DIR}/cmake/single_file.cmake
    RESULT_VARIABLE result ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    fail("single file ${program}: ${output}")
  endif()
  file(READ "${WORK_DIR}/single/${program}.cpp" text_${program})
  string(FIND "${text_${program}}" "\n// ---- " at)
  string(SUBSTRING "${text_${program}}" ${at} -1 body_${program})
endforeach()
set(base 16_checker_testlib)
set(variant 16_checker_testlib_contestant)
if(NOT text_${variant} MATCHES "\n#define CHECKER_VERSION \"0.0.0-test\"\n#define CHECKER_CONTESTANT_TEXT 1\n")
  fail("the contestant file does not have its define after the version's")
endif()
if(text_${base} MATCHES "CHECKER_CONTESTANT_TEXT 1")
  fail("the base program's file has the contestant define")
endif()
if(NOT body_${base} STREQUAL body_${variant})
  fail("the contestant file's code differs from the base program's")
endif()
