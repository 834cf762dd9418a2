# Writes one self-contained C++ source for one checker program, for judges
# that compile the checker themselves from a single file.
#
#   cmake -DSOURCE_DIR=src -DPROGRAM=16_checker -DOUTPUT=single/16_checker.cpp -P single_file.cmake
#
# The file holds, in this order: every project header the program needs
# (following #include "x.h" recursively, each after the headers it
# includes), then the x.cpp of each of those headers that has one, then
# src/PROGRAM.cpp. #pragma once and the project's own #include "..." lines
# are dropped; system includes stay where they are.
#
# All of those .cpp files become one translation unit, so names from their
# anonymous namespaces (and file-level static names and macros) meet each
# other and every header's names. A name declared twice stops the
# generation with the names listed: a clash is fixed in src/, never papered
# over here. -DLIST_NAMES=ON prints the names found in each file.
#
# A PROGRAM named BASE_contestant is src/BASE.cpp with
# "#define CHECKER_CONTESTANT_TEXT 1" as the file's first line: the same
# program, showing only the text that is safe to show a contestant.

cmake_minimum_required(VERSION 3.20)

foreach(var SOURCE_DIR PROGRAM OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "single_file.cmake: -D${var}=... is required")
  endif()
endforeach()
# Relative paths are taken from where cmake runs.
foreach(var SOURCE_DIR OUTPUT)
  get_filename_component(${var} "${${var}}" ABSOLUTE)
endforeach()

# What each program is for, and which judges take it, for the file's head.
set(about_16_checker
  "The silent checker: `16_checker TEST_INPUT ANSWER [ignored...]`. Exit status 0 accepted, 1 rejected. Prints nothing."
  "Taken as it is by QDUOJ (special judge code), Hydro (checker_type: qduoj, as chk.cc.cc17o2), LOJ (interface: qduoj)"
  "and ejudge (check_cmd, an executable built from this file).")
set(about_16_checker_testlib
  "The testlib-protocol checker: `check IN OUT ANS [RESULT_FILE [-appes]]`. Exit 0 ok, 1 wrong answer, 3 fail,"
  "the verdict line on stderr. For Codeforces and Polygon (check.cpp, built there with MinGW on Windows), UOJ,"
  "Hydro (checker_type: testlib, as chk.cc.cc17o2), LemonLime's testlib mode and Yandex Contest.")
set(about_16_checker_kattis
  "The CLICS output validator: `validator IN ANS FEEDBACK_DIR [flags...] < OUT`. Exit 42 accepted, 43 wrong answer,"
  "messages in FEEDBACK_DIR/judgemessage.txt. For DOMjudge, Kattis and problem packages, PC^2,"
  "LOJ (interface: domjudge) and Hydro (checker_type: kattis, as chk.cc.cc17o2).")
set(about_16_checker_cms
  "The CMS comparator: `checker INPUT CORRECT_OUTPUT USER_OUTPUT`. Score 0.0 or 1.0 on stdout, message on stderr, exit 0."
  "For CMS Batch tasks: built statically as check/checker in the task folder.")
set(about_16_checker_hustoj
  "The HUSTOJ special judge: `spj IN STD_OUT USER_OUT`. Exit 0 accepted, 1 wrong answer, the reason on stderr."
  "For HUSTOJ as data/PID/spj.cc, which HUSTOJ builds as `g++ -o spj spj.cc` (a g++ older than 6 needs -std=c++11).")
set(about_16_checker_lemon
  "The Lemon/LemonLime special judge: `spj IN OUT ANS FULL_SCORE SCORE_FILE MESSAGE_FILE`."
  "Writes the score and the message to those files, exit 0. For Lemon and LemonLime's native special judge mode.")
set(about_16_checker_syzoj
  "The SYZOJ special judge: reads input, user_out and answer from the working directory."
  "Score 0 or 100 on stdout, message on stderr. For SYZOJ as spj_cpp17.cpp in the test data, which SYZOJ builds"
  "as `g++-8 -std=c++17 -O2 -mx32`.")
set(about_16_checker_dmoj
  "The DMOJ checker: `checker IN OUT ANS`. Exit 0 accepted, 1 wrong answer, 3 judge error; the message on stdout,"
  "which DMOJ shows. For DMOJ's bridged checker with type: testlib (lang CPP17).")
set(about_16_checker_pc2
  "The PC^2 custom validator, CLICS interface: `validator IN ANS FEEDBACK_DIR [JUDGEMENT...] < OUT`. Exit 42 accepted,"
  "43 wrong answer, 1 judge error; FEEDBACK_DIR/judgement.txt holds the judgement's name, judgementdetails.txt the"
  "reason. Reads a piped OUT to its end. For PC^2, built statically as output_validators/16_checker_pc2.")
set(contestant_note
  "Built to show only contestant-safe text (CHECKER_CONTESTANT_TEXT): for judges that keep tests secret"
  "and show the checker's line to contestants (Hydro, LOJ, UOJ, SYZOJ).")
set(about_16_validator
  "The test input's validator, testlib protocol: `validator [--max-count N] [--max-total N] < INPUT`."
  "Exit 0 valid, 3 invalid with a FAIL line on stderr; testlib's --testset and --group are passed over."
  "For Polygon and Codeforces (the problem's validator, built there with MinGW on Windows).")
set(about_16_validator_kattis
  "The test input's validator, CLICS protocol: `validator [--max-count N] [--max-total N] < INPUT`."
  "Exit 42 valid, 43 invalid, 1 on a bad flag; the reason on stderr. For Kattis and problem packages"
  "(input_validators/NAME/, the flags from input_validator_flags), checked by problemtools' verifyproblem.")
set(about_16_checker_boca
  "The BOCA compare script: `compare TEAM_OUTPUT JURY_OUTPUT TEST_INPUT`. Exit 4 YES, 6 wrong answer, 43 on a"
  "broken test. The jury's text is stdout's last line. For BOCA as compare/EXT in the problem package, an"
  "executable built from this file (BOCA runs the compare on its host, which may have no compiler).")

# Reads file into var, with the characters CMake lists treat specially
# (';' and square brackets) replaced, so that the text can be split into lines.
function(read_lines file var)
  file(READ "${file}" text)
  string(REPLACE ";" "<semi>" text "${text}")
  string(REPLACE "[" "<lb>" text "${text}")
  string(REPLACE "]" "<rb>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# The project headers that file includes, in the order it includes them.
function(project_includes file var)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
    if(NOT EXISTS "${SOURCE_DIR}/${name}")
      message(FATAL_ERROR "${file}: includes \"${name}\", which is not in ${SOURCE_DIR}")
    endif()
    list(APPEND found "${name}")
  endforeach()
  set(${var} "${found}" PARENT_SCOPE)
endfunction()

# Appends header to the global order after everything it includes.
set(headers)
set(visiting)
function(visit_header name)
  if(name IN_LIST headers)
    return()
  endif()
  if(name IN_LIST visiting)
    message(FATAL_ERROR "include cycle through ${name}")
  endif()
  list(APPEND visiting "${name}")
  set(visiting "${visiting}" PARENT_SCOPE)
  project_includes("${SOURCE_DIR}/${name}" deps)
  foreach(dep IN LISTS deps)
    visit_header("${dep}")
    set(headers "${headers}" PARENT_SCOPE)
    set(visiting "${visiting}" PARENT_SCOPE)
  endforeach()
  set(headers "${headers}" PARENT_SCOPE)
  list(APPEND headers "${name}")
  set(headers "${headers}" PARENT_SCOPE)
endfunction()

set(base "${PROGRAM}")
set(contestant FALSE)
if(PROGRAM MATCHES "^(.+)_contestant$")
  set(base "${CMAKE_MATCH_1}")
  set(contestant TRUE)
endif()
set(entry "${base}.cpp")
if(NOT EXISTS "${SOURCE_DIR}/${entry}")
  message(FATAL_ERROR "no ${SOURCE_DIR}/${entry}")
endif()

# Headers of the entry, then of each header's .cpp, until no .cpp adds one.
set(pending "${entry}")
set(scanned)
while(pending)
  list(POP_FRONT pending file)
  list(APPEND scanned "${file}")
  project_includes("${SOURCE_DIR}/${file}" deps)
  foreach(dep IN LISTS deps)
    visit_header("${dep}")
  endforeach()
  foreach(h IN LISTS headers)
    string(REGEX REPLACE "\\.h$" ".cpp" impl "${h}")
    if(EXISTS "${SOURCE_DIR}/${impl}" AND NOT impl IN_LIST scanned AND NOT impl IN_LIST pending
       AND NOT impl STREQUAL entry)
      list(APPEND pending "${impl}")
    endif()
  endforeach()
endwhile()

# large_files.h switches the C library to 64-bit file offsets, which works
# only before the first system header: it goes first.
if("large_files.h" IN_LIST headers)
  list(REMOVE_ITEM headers "large_files.h")
  list(PREPEND headers "large_files.h")
endif()

set(impls)
foreach(h IN LISTS headers)
  string(REGEX REPLACE "\\.h$" ".cpp" impl "${h}")
  if(EXISTS "${SOURCE_DIR}/${impl}" AND NOT impl STREQUAL entry)
    list(APPEND impls "${impl}")
  endif()
endforeach()

# Names a file declares at namespace scope. With scope PRIVATE, only those a
# .cpp keeps to itself: what its anonymous namespaces declare at their top
# level, file-level static names, and its macros. With scope ALL (for
# headers), every one. Declarations at namespace scope start in column 0 and
# an anonymous namespace ends with "}  // namespace", as everywhere in src/.
function(declared_names file scope var)
  read_lines("${file}" lines)
  set(names)
  set(in_anon FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND names "${CMAKE_MATCH_1}")
      continue()
    endif()
    if(line MATCHES "^namespace[ \t]*{")
      set(in_anon TRUE)
      continue()
    endif()
    if(in_anon AND line MATCHES "^}[ \t]*//[ \t]*namespace")
      set(in_anon FALSE)
      continue()
    endif()
    if(scope STREQUAL "PRIVATE" AND NOT in_anon AND NOT line MATCHES "^static[ \t]")
      continue()
    endif()
    # Only declarations that begin in column 0.
    if(NOT line MATCHES "^[A-Za-z_<]" OR line MATCHES "^(template|using namespace|extern \"C\")")
      continue()
    endif()
    string(REGEX REPLACE "<lb><lb>.*<rb><rb>" "" decl "${line}")
    string(REGEX REPLACE "__attribute__\\(\\(([^()]|\\([^()]*\\))*\\)\\)" "" decl "${decl}")
    string(REGEX REPLACE "alignas\\([^()]*\\)" "" decl "${decl}")
    if(decl MATCHES "^[ \t]*(enum[ \t]+class|enum[ \t]+struct|enum|struct|class|union)[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND names "${CMAKE_MATCH_2}")
      continue()
    endif()
    if(decl MATCHES "^[ \t]*using[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*=")
      list(APPEND names "${CMAKE_MATCH_1}")
      continue()
    endif()
    # The declared name is the last identifier before "(", "=", "{", "[" or ";".
    string(REGEX REPLACE "(\\(|=|{|<lb>|<semi>).*" "" head "${decl}")
    if(head MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t*&]*$")
      set(name "${CMAKE_MATCH_1}")
      if(NOT name MATCHES "^(operator|const|constexpr|noexcept)$")
        list(APPEND names "${name}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${var} "${names}" PARENT_SCOPE)
endfunction()

# A private name clashes with any other file's private name and with any
# name a header declares: an overload that only one file meant to see can
# change which function another file calls, without a word from the compiler.
set(clashes)
foreach(file IN LISTS headers)
  declared_names("${SOURCE_DIR}/${file}" ALL names)
  if(LIST_NAMES)
    message(STATUS "${file}: ${names}")
  endif()
  foreach(name IN LISTS names)
    if(NOT DEFINED owner_${name})
      set(owner_${name} "${file}")
    endif()
  endforeach()
endforeach()
foreach(file IN LISTS impls entry)
  declared_names("${SOURCE_DIR}/${file}" PRIVATE names)
  if(LIST_NAMES)
    message(STATUS "${file} (private): ${names}")
  endif()
  foreach(name IN LISTS names)
    if(DEFINED owner_${name})
      list(APPEND clashes "  ${name}: in ${owner_${name}} and ${file}")
    else()
      set(owner_${name} "${file}")
    endif()
  endforeach()
endforeach()
if(clashes)
  string(REPLACE ";" "\n" text "${clashes}")
  message(FATAL_ERROR "${PROGRAM}: these file-private names would clash in one source file; rename them in src/:\n${text}")
endif()

# The head of the file.
if(DEFINED about_${base})
  set(about "${about_${base}}")
else()
  set(about "The checker program ${base}.")
endif()
if(contestant)
  list(APPEND about ${contestant_note})
endif()
set(out "")
if(contestant)
  string(APPEND out "#define CHECKER_CONTESTANT_TEXT 1\n")
endif()
string(APPEND out "// ${PROGRAM}.cpp: the ${base} program of the letter-count palindrome checker, in one file.\n")
foreach(line IN LISTS about)
  string(APPEND out "// ${line}\n")
endforeach()
string(APPEND out
  "//\n"
  "// Written for C++11 and later. Kept warning-free (-Wall -Wextra -Wpedantic) with g++ and clang at\n"
  "// C++11, C++14, C++17, C++20 and gnu++23, -O0 and -O2, and with MinGW-w64 at C++17. Compile:\n"
  "//   Linux:   g++ -O2 -std=c++17 -static -o ${PROGRAM} ${PROGRAM}.cpp\n"
  "//   Windows: x86_64-w64-mingw32-g++-posix -O2 -std=c++17 -static -o ${PROGRAM}.exe ${PROGRAM}.cpp\n"
  "//   (clang++ works alike; -static only makes it start faster, leave it out where static libraries are missing)\n"
  "//\n"
  "// Generated from the checker's sources in src/, which are edited instead of this file:\n")
list(JOIN headers " " header_list)
list(JOIN impls " " impl_list)
string(APPEND out "//   ${header_list}\n//   ${impl_list} ${entry}\n")

foreach(file IN LISTS headers impls entry)
  file(READ "${SOURCE_DIR}/${file}" text)
  set(text "\n${text}")
  string(REGEX REPLACE "\n[ \t]*#[ \t]*pragma[ \t]+once[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]*#[ \t]*include[ \t]*\"[^\"\n]*\"[^\n]*" "" text "${text}")
  # Runs of blank lines the dropped lines leave behind become one.
  string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
  string(REGEX REPLACE "^\n+" "" text "${text}")
  string(APPEND out "\n// ---- ${file} ----\n\n${text}")
  if(NOT text MATCHES "\n$")
    string(APPEND out "\n")
  endif()
endforeach()

file(WRITE "${OUTPUT}" "${out}")
