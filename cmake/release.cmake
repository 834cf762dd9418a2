# SPDX-License-Identifier: MIT
# Writes OUTPUT_DIR/16_checker-VERSION.zip: one folder 16_checker-VERSION/
# with judges/, single/, bin/, README.txt, LICENSE, CHANGELOG.md, BUILDINFO
# and SHA256SUMS. The same commit built with the same compiler gives the same
# bytes, wherever the source sits and whenever it is built: every file time
# is the commit's (or SOURCE_DATE_EPOCH's), and no path or clock reaches a
# file.
#
#   cmake -DSOURCE_DIR=. -DBUILD_DIR=build -DVERSION=1.0.0 -DCXX=/usr/bin/c++ "-DCXX_FLAGS=-O2;-static"
#         -DPYTHON=python3 -DOUTPUT_DIR=build/release -P release.cmake
#
# BUILD_DIR holds what the build made: judges/, single/ and judge_bin/.

cmake_minimum_required(VERSION 3.20)

foreach(var SOURCE_DIR BUILD_DIR VERSION CXX CXX_FLAGS PYTHON OUTPUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "release.cmake: -D${var}=... is required")
  endif()
endforeach()
foreach(var SOURCE_DIR BUILD_DIR OUTPUT_DIR)
  get_filename_component(${var} "${${var}}" ABSOLUTE)
endforeach()

function(run_or_fail var)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE WORKING_DIRECTORY "${SOURCE_DIR}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "release.cmake: ${ARGN} failed (${status})")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# The changelog's top entry must be this version.
file(STRINGS "${SOURCE_DIR}/CHANGELOG.md" releases REGEX "^## \\[")
list(GET releases 0 top)
if(NOT top MATCHES "^## \\[${VERSION}\\]")
  message(FATAL_ERROR "release.cmake: CHANGELOG.md's top entry is not ${VERSION}: ${top}")
endif()

# What the archive says it was made from.
run_or_fail(commit git rev-parse HEAD)
run_or_fail(changes git status --porcelain --untracked-files=no)
if(changes)
  set(commit "${commit} (with changes not committed: not a release)")
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  run_or_fail(epoch git log -1 --format=%ct)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "release.cmake: SOURCE_DATE_EPOCH is not a number of seconds: ${epoch}")
endif()
run_or_fail(compiler ${CXX} --version)
string(REGEX REPLACE "\n.*" "" compiler "${compiler}")
run_or_fail(libc getconf GNU_LIBC_VERSION)

set(name 16_checker-${VERSION})
set(stage "${OUTPUT_DIR}/stage")
set(root "${stage}/${name}")
file(REMOVE_RECURSE "${OUTPUT_DIR}")
file(MAKE_DIRECTORY "${root}/single" "${root}/bin")

file(COPY "${BUILD_DIR}/judges" DESTINATION "${root}" USE_SOURCE_PERMISSIONS)
file(GLOB singles RELATIVE "${BUILD_DIR}/single" "${BUILD_DIR}/single/*.cpp")
file(GLOB binaries RELATIVE "${BUILD_DIR}/judge_bin" "${BUILD_DIR}/judge_bin/*")
list(SORT singles)
list(SORT binaries)
foreach(f IN LISTS singles)
  file(COPY_FILE "${BUILD_DIR}/single/${f}" "${root}/single/${f}")
endforeach()
foreach(f IN LISTS binaries)
  file(COPY "${BUILD_DIR}/judge_bin/${f}" DESTINATION "${root}/bin" USE_SOURCE_PERMISSIONS)
endforeach()
file(COPY_FILE "${SOURCE_DIR}/LICENSE" "${root}/LICENSE")
file(COPY_FILE "${SOURCE_DIR}/CHANGELOG.md" "${root}/CHANGELOG.md")
# README.txt's list of judges comes from their pages, as the README's index does.
run_or_fail(JUDGES ${PYTHON} "${SOURCE_DIR}/judges/index.py" release)
configure_file("${SOURCE_DIR}/cmake/release_README.txt.in" "${root}/README.txt" @ONLY)

# BUILDINFO: the prebuilt executables in judges/ are copies of bin/'s.
list(JOIN CXX_FLAGS " " flags)
set(info "16_checker ${VERSION}\n")
string(APPEND info "source commit: ${commit}\n")
string(APPEND info "file times: ${epoch} (seconds since 1970 UTC: the commit's, or SOURCE_DATE_EPOCH)\n")
string(APPEND info "compiler: ${compiler} (${CXX})\n")
string(APPEND info "C library: ${libc}, linked into each executable\n")
string(APPEND info "\nEach executable in bin/ is built in single/ from its source of the same name, as\n")
string(APPEND info "  ${CXX} ${flags} -o PROGRAM PROGRAM.cpp\n\n")
foreach(b IN LISTS binaries)
  file(SHA256 "${root}/bin/${b}" hash_of_${b})
endforeach()
file(GLOB_RECURSE judge_files RELATIVE "${root}/judges" "${root}/judges/*")
list(SORT judge_files)
foreach(f IN LISTS judge_files)
  file(SHA256 "${root}/judges/${f}" hash)
  foreach(b IN LISTS binaries)
    if(hash STREQUAL hash_of_${b})
      string(APPEND info "judges/${f} is bin/${b}\n")
      break()
    endif()
  endforeach()
endforeach()
file(WRITE "${root}/BUILDINFO" "${info}")

# SHA256SUMS over every other file, in the form sha256sum -c reads.
file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*")
list(SORT files)
set(sums "")
foreach(f IN LISTS files)
  file(SHA256 "${root}/${f}" hash)
  string(APPEND sums "${hash}  ${f}\n")
endforeach()
file(WRITE "${root}/SHA256SUMS" "${sums}")

run_or_fail(unused ${PYTHON} "${SOURCE_DIR}/cmake/release_zip.py" "${stage}" "${name}" "${OUTPUT_DIR}/${name}.zip" "${epoch}")
file(REMOVE_RECURSE "${stage}")
message(STATUS "release: ${OUTPUT_DIR}/${name}.zip")
