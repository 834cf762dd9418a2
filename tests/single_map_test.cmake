# SPDX-License-Identifier: MIT
# The map at the head of every single file: each line number it gives
# points at what it names, it names every part in the file's order, it fits
# the first 50 lines, and a checker's rules begin within the first 300.
# Run on every program's file as the generator writes it, and on copies with
# a number shifted or a part left out, which must be caught.
#
#   cmake -DPROJECT_DIR=. -DWORK_DIR=/tmp/x -DPROGRAMS=16_checker,16_validator -DVERSION=1.0.0 -P tests/single_map_test.cmake

cmake_minimum_required(VERSION 3.20)

function(fail what)
  message(SEND_ERROR "FAILED: ${what}")
endfunction()

# The faults in the map of file, as a list (empty when it is right).
function(map_faults file var)
  file(READ "${file}" text)
  string(REPLACE ";" "<semi>" text "${text}")
  string(REPLACE "[" "<lb>" text "${text}")
  string(REPLACE "]" "<rb>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines n_lines)
  set(faults)

  # The head is the comment lines at the top; its first line names the
  # program, the version and the licence, so that a file copied alone says
  # under what terms it may be used.
  get_filename_component(program "${file}" NAME_WE)
  list(GET lines 0 line)
  if(NOT line STREQUAL "// ${program} ${VERSION}, by the 16_checker authors. SPDX-License-Identifier: MIT")
    list(APPEND faults "the first line does not name the program, the version and the licence: ${line}")
  endif()
  set(i 0)
  set(entries)
  while(i LESS n_lines)
    list(GET lines ${i} line)
    if(NOT line MATCHES "^//")
      break()
    endif()
    math(EXPR i "${i} + 1")
    if(line MATCHES "^// +([0-9]+)  (.+)$")
      list(APPEND entries "${i}|${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
    endif()
  endwhile()
  if(i GREATER 50)
    list(APPEND faults "the head takes ${i} lines, more than 50")
  endif()
  if(NOT entries)
    list(APPEND faults "the head has no map")
  endif()
  list(GET lines ${i} line)
  if(NOT line STREQUAL "#define CHECKER_VERSION \"${VERSION}\"")
    list(APPEND faults "the map is not followed by the version's define: ${line}")
  endif()

  # Each entry: a part's heading, or a function's definition, at its line.
  set(mapped_parts)
  set(last 0)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 map_line)
    list(GET fields 1 at)
    list(GET fields 2 name)
    if(at LESS_EQUAL last)
      list(APPEND faults "line ${map_line}: ${at} does not follow ${last}")
    endif()
    set(last ${at})
    if(at LESS 1 OR at GREATER n_lines)
      list(APPEND faults "line ${map_line}: ${at} is past the file's end")
      continue()
    endif()
    math(EXPR index "${at} - 1")
    list(GET lines ${index} target)
    if(name MATCHES "^ +([a-z_]+)\\(\\)$")
      set(fn "${CMAKE_MATCH_1}")
      set(line_of_${fn} ${at})
      set(map_line_of_${fn} ${map_line})
      if(NOT target MATCHES "^[A-Za-z_][^;]*[ *&]${fn}\\(")
        list(APPEND faults "line ${map_line}: line ${at} does not define ${fn}: ${target}")
      endif()
    else()
      list(APPEND mapped_parts "${name}")
      if(NOT target STREQUAL "// ---- ${name} ----")
        list(APPEND faults "line ${map_line}: line ${at} is not the heading of ${name}: ${target}")
      endif()
    endif()
  endforeach()

  # Every part in the file is in the map, in the file's order.
  file(STRINGS "${file}" headings REGEX "^// ---- .* ----$")
  set(parts)
  foreach(heading IN LISTS headings)
    string(REGEX REPLACE "^// ---- (.*) ----$" "\\1" heading "${heading}")
    list(APPEND parts "${heading}")
  endforeach()
  if(NOT parts STREQUAL mapped_parts)
    list(APPEND faults "the map's parts (${mapped_parts}) are not the file's (${parts})")
  endif()

  # A checker's rules near the top, named within the first 60 lines.
  get_filename_component(program "${file}" NAME_WE)
  if(program MATCHES "^16_checker")
    foreach(fn read_counts check_answer)
      if(NOT DEFINED line_of_${fn})
        list(APPEND faults "the map does not name ${fn}")
      elseif(line_of_${fn} GREATER 300)
        list(APPEND faults "${fn} is defined at line ${line_of_${fn}}, past line 300")
      endif()
    endforeach()
    if(DEFINED map_line_of_check_answer AND map_line_of_check_answer GREATER 60)
      list(APPEND faults "check_answer is named at line ${map_line_of_check_answer}, past line 60")
    endif()
  endif()
  set(${var} "${faults}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  set(single "${WORK_DIR}/${program}.cpp")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_DIR}/src -DPROGRAM=${program} -DOUTPUT=${single}
            -DVERSION=${VERSION} -P ${PROJECT_DIR}/cmake/single_file.cmake
    RESULT_VARIABLE result ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    fail("single file ${program}: ${output}")
    continue()
  endif()
  map_faults("${single}" faults)
  foreach(fault IN LISTS faults)
    fail("${program}.cpp: ${fault}")
  endforeach()
endforeach()

# Wrong maps are caught: a function's number one off, a part's number one
# off, a part left out of the map, the version left out of the first line.
# Each copy keeps the program's name.
set(program 16_checker_testlib)
if(program IN_LIST programs)
  file(READ "${WORK_DIR}/${program}.cpp" good)
  string(REGEX MATCH "\n// +([0-9]+)      check_answer\\(\\)\n" answer_entry "${good}")
  set(answer_at "${CMAKE_MATCH_1}")
  string(REGEX MATCH "\n// +([0-9]+)  the entry point: [^\n]*${program}.cpp\n" entry_entry "${good}")
  set(entry_at "${CMAKE_MATCH_1}")
  string(REGEX MATCH "\n// +[0-9]+  the texts: texts.cpp\n" texts_entry "${good}")
  if(NOT answer_entry OR NOT entry_entry OR NOT texts_entry)
    fail("${program}.cpp: the map lacks check_answer, the entry point or texts.cpp")
  else()
    math(EXPR shifted "${answer_at} + 1")
    string(REPLACE "${answer_at}      check_answer" "${shifted}      check_answer" bad1 "${good}")
    math(EXPR shifted "${entry_at} - 1")
    string(REPLACE "${entry_at}  the entry point: " "${shifted}  the entry point: " bad2 "${good}")
    string(REPLACE "${texts_entry}" "\n" bad3 "${good}")
    string(REPLACE "${program} ${VERSION}, by" "${program}, by" bad4 "${good}")
    # Each copy, what it gets wrong, and what the test must say of it.
    foreach(case
        "bad1|check_answer one line off|does not define check_answer"
        "bad2|the entry point one line off|is not the heading of the entry point: "
        "bad3|texts.cpp left out|are not the file's"
        "bad4|the version left out of the first line|does not name the program, the version")
      string(REPLACE "|" ";" fields "${case}")
      list(GET fields 0 copy)
      list(GET fields 1 what)
      list(GET fields 2 says)
      file(WRITE "${WORK_DIR}/${copy}/${program}.cpp" "${${copy}}")
      map_faults("${WORK_DIR}/${copy}/${program}.cpp" faults)
      string(FIND "${faults}" "${says}" found)
      if(found EQUAL -1)
        fail("a map with ${what} is not caught: ${faults}")
      endif()
    endforeach()
  endif()
endif()
