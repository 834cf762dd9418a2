# SPDX-License-Identifier: MIT
# Lays out in OUTPUT_DIR what each judge takes: each room (folder) of
# TEMPLATE_DIR as it is, less its layout.txt and check.py, with the
# single-file sources and built programs its layout.txt puts in.
#
#   cmake -DTEMPLATE_DIR=judges -DSINGLE_DIR=build/single -DBIN_DIR=build/judge_bin
#         -DPROGRAMS=16_checker,16_checker_kattis [-DKNOWN=16_checker_dmoj,...]
#         -DOUTPUT_DIR=build/judges -P judge_folders.cmake
#
# PROGRAMS are the programs built, KNOWN the others a layout.txt may name: a
# name in neither (a typo) is an error, not a file quietly left out.
#
# An entry whose program is not in PROGRAMS (its source is not written yet)
# is skipped with a note; the rest of its folder is laid out as usual. An
# entry whose program is listed but whose file is missing is an error.

cmake_minimum_required(VERSION 3.20)

foreach(var TEMPLATE_DIR SINGLE_DIR BIN_DIR PROGRAMS OUTPUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "judge_folders.cmake: -D${var}=... is required")
  endif()
endforeach()
# Relative paths are taken from where cmake runs.
foreach(var TEMPLATE_DIR SINGLE_DIR BIN_DIR OUTPUT_DIR)
  get_filename_component(${var} "${${var}}" ABSOLUTE)
endforeach()

string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
string(REPLACE "," ";" KNOWN "${KNOWN}")

# Left over from an earlier layout would be mistaken for part of this one.
file(REMOVE_RECURSE "${OUTPUT_DIR}")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
file(GLOB rooms LIST_DIRECTORIES true RELATIVE "${TEMPLATE_DIR}" "${TEMPLATE_DIR}/*")
set(skipped)
foreach(room IN LISTS rooms)
  if(NOT IS_DIRECTORY "${TEMPLATE_DIR}/${room}" OR room STREQUAL "__pycache__")
    continue()  # the module the loader checks share
  endif()
  # A room's layout and loader check stay here: they make and check what
  # ships, they are not part of it.
  file(COPY "${TEMPLATE_DIR}/${room}" DESTINATION "${OUTPUT_DIR}" USE_SOURCE_PERMISSIONS
       REGEX "/${room}/(layout\\.txt|check\\.py)$" EXCLUDE PATTERN "__pycache__" EXCLUDE)
  if(NOT EXISTS "${TEMPLATE_DIR}/${room}/layout.txt")
    continue()
  endif()
  file(STRINGS "${TEMPLATE_DIR}/${room}/layout.txt" entries REGEX "^[^#]")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "[ \t]+" ";" fields "${entry}")
    list(LENGTH fields n)
    if(NOT n EQUAL 3)
      message(FATAL_ERROR "${room}/layout.txt: expected PROGRAM KIND PATH, got: ${entry}")
    endif()
    list(GET fields 0 program)
    list(GET fields 1 kind)
    list(GET fields 2 path)
    set(dest "${room}/${path}")
    get_filename_component(dir "${dest}" DIRECTORY)
    if(NOT kind MATCHES "^(source|binary)$")
      message(FATAL_ERROR "${room}/layout.txt: unknown kind ${kind} in: ${entry}")
    endif()
    if(NOT program IN_LIST PROGRAMS)
      if(NOT program IN_LIST KNOWN)
        message(FATAL_ERROR "${room}/layout.txt: ${program} is no program of the checker, in: ${entry}")
      endif()
      list(APPEND skipped "${dest}")
      continue()
    endif()
    if(kind STREQUAL "source")
      set(from "${SINGLE_DIR}/${program}.cpp")
    else()
      set(from "${BIN_DIR}/${program}${SUFFIX}")
    endif()
    if(NOT EXISTS "${from}")
      message(FATAL_ERROR "judge_folders.cmake: ${from} is missing")
    endif()
    file(MAKE_DIRECTORY "${OUTPUT_DIR}/${dir}")
    file(COPY_FILE "${from}" "${OUTPUT_DIR}/${dest}")
    if(kind STREQUAL "binary")
      file(CHMOD "${OUTPUT_DIR}/${dest}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
           GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
endforeach()

foreach(dest IN LISTS skipped)
  message(STATUS "judge folders: ${dest} left out, its program is not built")
endforeach()
