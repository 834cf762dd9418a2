# SPDX-License-Identifier: MIT
# Writes one self-contained C++ source for one checker program, for judges
# that compile the checker themselves from a single file.
#
#   cmake -DSOURCE_DIR=src -DPROGRAM=16_checker -DOUTPUT=single/16_checker.cpp -DVERSION=1.0.0 -P single_file.cmake
#
# Its first line names the program, the version and the licence. The file
# opens with a map of at most about 50 lines: what the program
# decides, its call and exit codes, the judges that take it, how to compile
# it, and its parts in reading order with the line each starts at (and the
# lines where the rules' functions are defined). Then:
#  - the declarations the rules need: the headers that the rules' .cpp files
#    include, directly or not, in the order they need each other, their
#    comment lines left out (src/ keeps them), so that the rules begin within
#    the first 300 lines; large_files.h first;
#  - the parts, each a .cpp with every header not given yet that it needs,
#    whole: the rules (letter_counts.cpp, answer_check.cpp; test_format.cpp
#    for a validator), the entry point src/PROGRAM.cpp, the reasons, the
#    texts, the reader, the system's calls, the kernels.
# #pragma once, each part's licence line and the project's own #include "..."
# lines are dropped;
# system includes stay where they are, but for a repeated one among the
# declarations.
#
# All of those .cpp files become one translation unit, so names from their
# anonymous namespaces (and file-level static names and macros) meet each
# other and every header's names. A name declared twice stops the
# generation with the names listed: a clash is fixed in src/, never papered
# over here. -DLIST_NAMES=ON prints the names found in each file.
#
# After the map, "#define CHECKER_VERSION" gives the version; a PROGRAM
# named BASE_contestant is src/BASE.cpp with "#define CHECKER_CONTESTANT_TEXT 1"
# after it: the same program, showing only the text that is safe to show a
# contestant.

cmake_minimum_required(VERSION 3.20)

foreach(var SOURCE_DIR PROGRAM OUTPUT VERSION)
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
  "and ejudge (its silent/ folder: check_cmd, an executable built from this file).")
set(about_16_checker_testlib
  "The testlib-protocol checker: `check IN OUT ANS [RESULT_FILE [-appes]]`. Exit 0 ok, 1 wrong answer, 3 fail,"
  "the verdict line on stderr. For Codeforces and Polygon (check.cpp, built there with MinGW on Windows), UOJ,"
  "Hydro (checker_type: testlib, as chk.cc.cc17o2), ejudge (check_cmd with use_corr = 1, built statically),"
  "HOJ (SPJ-C++, built there at -std=c++14), LemonLime's testlib mode and Yandex Contest.")
set(about_16_checker_kattis
  "The CLICS output validator: `validator IN ANS FEEDBACK_DIR [flags...] < OUT`. Exit 42 accepted, 43 wrong answer,"
  "messages in FEEDBACK_DIR/judgemessage.txt. For DOMjudge, Kattis and problem packages,"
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
  "The DMOJ checker: `checker IN OUT ANS`. Exit 0 accepted, 1 wrong answer, 3 judge error<semi> the message on stdout,"
  "which DMOJ shows. For DMOJ's bridged checker with type: testlib (lang CPP17).")
set(about_16_checker_pc2
  "The PC^2 custom validator, CLICS interface: `validator IN ANS FEEDBACK_DIR [JUDGEMENT...] < OUT`. Exit 42 accepted,"
  "43 wrong answer, 1 judge error. FEEDBACK_DIR/judgement.txt holds the judgement's name, judgementdetails.txt the"
  "reason. Reads a piped OUT to its end. For PC^2, built statically as output_validators/16_checker_pc2.")
set(contestant_note
  "Shows only contestant-safe text (CHECKER_CONTESTANT_TEXT), for judges that keep tests secret (Hydro, LOJ, UOJ, SYZOJ, HOJ).")
set(about_16_validator
  "The test input's validator, testlib protocol: `validator [--max-count N] [--max-total N] < INPUT`."
  "Exit 0 valid, 3 invalid with a FAIL line on stderr<semi> testlib's --testset and --group are passed over."
  "For Polygon and Codeforces (the problem's validator, built there with MinGW on Windows).")
set(about_16_validator_kattis
  "The test input's validator, CLICS protocol: `validator [--max-count N] [--max-total N] < INPUT`."
  "Exit 42 valid, 43 invalid, 1 on a bad flag<semi> the reason on stderr. For Kattis and problem packages"
  "(input_validators/NAME/, the flags from input_validator_flags), checked by problemtools' verifyproblem.")
set(about_16_validator_ejudge
  "The test input's validator, ejudge protocol (test_checker_cmd): `validator < INPUT`, arguments passed over."
  "Exit 0 valid, 1 invalid, 6 when the input can't be read<semi> the reason on stderr. For ejudge, built"
  "statically in the problem's directory and named by test_checker_cmd.")
set(about_16_validator_taskmaker
  "The test input's validator, task-maker protocol: `validator INPUT [SUBTASK] [--max-count N] [--max-total N]`."
  "Exit 0 valid, 1 invalid, 2 on a usage error, a bad flag or an unreadable input<semi> the reason on stderr."
  "For task-maker-rust's italian_yaml tasks as gen/validator.cpp (or a `: VAL` line of gen/cases.gen).")
set(about_16_checker_tps
  "The TPS checker: `checker INPUT JUDGE_ANSWER SOL_STDOUT`. Score 1 or 0 on stdout<semi> stderr line 1"
  "Output is correct or Output isn't correct, line 2 the jury's text, then an ADMIN_MESSAGE: line for CMS."
  "Exit 0, or 1 on a broken test. For TPS Batch tasks as checker/checker.cpp, also after `tps export CMS`.")
set(about_16_checker_judgels
  "The Judgels custom scorer: `scorer INPUT JURY_OUTPUT CONTESTANT_OUTPUT`. Stdout \"AC\" or \"WA\", then the"
  "contestant's line, which Judgels shows everyone as the feedback<semi> exit 0, or 1 on a broken test (Internal Error)."
  "For Judgels Batch problems as helpers/scorer.cpp (config.json customScorer), built `g++ -std=c++17 -O2 -lm`.")
set(about_16_checker_sharif
  "The Sharif Judge tester: `tester INPUT JURY_OUTPUT USER_OUTPUT`. Exit 0 ACCEPT, 1 WRONG, nothing on stdout<semi>"
  "a broken test also exits 1 and prints `judge error: tell the staff` on stdout, which Sharif Judge makes the"
  "submission's status. For Sharif Judge as pN/tester.cpp in the assignment's zip, built `g++ tester.cpp -lm -O2`.")
set(about_16_checker_mooshak
  "The Mooshak 2 dynamic corrector: `corrector PROBLEM OBTAINED` (Dynamic_corrector `... $problem $obtained`)."
  "The test input is the one PROBLEM/tests/TEST/.data.tcl names, TEST from OBTAINED's name (.TEST.obtained)."
  "Exit 0 accepted, 2 wrong answer, 13 (Requires Reevaluation) on a broken test<semi> the contestant's text on"
  "stderr (the test's observations), the jury's on stdout (Mooshak's log). For Mooshak 2, built statically.")
set(about_16_checker_tioj
  "The TIOJ special judge, new style: `prog META.json`, the files named by META's input_file and user_output_file."
  "Stdout TIOJ's JSON verdict: AC or WA with the contestant's line as the message, EE with the jury's on a broken"
  "test<semi> exit 0. For TIOJ as the problem's new-style special judge, built `g++ -std=c++17 -O2 -w`.")
set(about_16_checker_vijos
  "The Vijos (jd4) custom judge: no arguments, the test input on fd 3, the contestant's output on stdin (read to"
  "its end). Stdout `1 100` accepted, `2 0` wrong answer<semi> `8 0` and exit 1 on a broken test (System Error)."
  "For jd4 as `judge: judge.cc` in config.yaml, built `g++ -O2 -Wall -std=c++11 -o foo foo.cc -lm`.")
set(about_16_checker_boca
  "The BOCA compare program: `compare TEAM_OUTPUT JURY_OUTPUT TEST_INPUT`. Exit 4 YES, 6 wrong answer, 43 on a"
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

# ---- The layout.
# Every .cpp is a part, in reading order: first the rules, which decide the
# verdict, then the entry point, the reasons, the texts, the reader, the
# system's calls and the kernels, the plain one first. A .cpp not named here
# goes after the reader, a program's entry point in the entry's place.
set(part_groups rules entry reasons texts reader more system kernels)
set(group_rules letter_counts.cpp answer_check.cpp test_format.cpp)
set(group_reasons reasons.cpp)
set(group_texts texts.cpp judgement.cpp)
set(group_reader input_file.cpp packed_letters.cpp)
set(group_system os_file.cpp)
set(group_kernels kernels_plain.cpp kernels_avx2.cpp kernels_avx512.cpp kernels_avx512vbmi.cpp kernels.cpp)
set(title_rules "the rules")
set(title_entry "the entry point")
set(title_reasons "the reasons")
set(title_texts "the texts")
set(title_reader "the reader")
set(title_more "more")
set(title_system "the system's calls")
set(title_kernels "the kernels")
# The functions the map points at, where their part has them; the first two
# must be there.
set(shown_letter_counts.cpp read_counts)
set(shown_answer_check.cpp check_answer check_impossible check_palindrome)
set(shown_test_format.cpp check_format)
set(required_functions read_counts check_answer)

set(known_parts)
foreach(group IN LISTS part_groups)
  list(APPEND known_parts ${group_${group}})
endforeach()
set(group_entry "${entry}")
set(group_more)
foreach(impl IN LISTS impls)
  if(NOT impl IN_LIST known_parts)
    list(APPEND group_more "${impl}")
  endif()
endforeach()
set(parts)
foreach(group IN LISTS part_groups)
  foreach(file IN LISTS group_${group})
    if((file IN_LIST impls OR file STREQUAL entry) AND NOT file IN_LIST parts)
      list(APPEND parts "${file}")
      set(group_of_${file} "${group}")
    endif()
  endforeach()
endforeach()

# Every project header that the files include, directly or through others.
function(header_closure files var)
  set(found)
  set(todo ${files})
  while(todo)
    list(POP_FRONT todo file)
    project_includes("${SOURCE_DIR}/${file}" deps)
    foreach(dep IN LISTS deps)
      if(NOT dep IN_LIST found)
        list(APPEND found "${dep}")
        list(APPEND todo "${dep}")
      endif()
    endforeach()
  endwhile()
  set(${var} "${found}" PARENT_SCOPE)
endfunction()

# The declarations the rules need come before them, their comments left
# out (the headers in src/ hold them): with every comment, they would put
# the rules past the first few hundred lines. large_files.h stays first.
set(rule_parts)
foreach(file IN LISTS group_rules)
  if(file IN_LIST parts)
    list(APPEND rule_parts "${file}")
  endif()
endforeach()
header_closure("${rule_parts}" rule_needs)
set(declared)
foreach(h IN LISTS headers)
  if(h IN_LIST rule_needs OR h STREQUAL "large_files.h")
    list(APPEND declared "${h}")
  endif()
endforeach()

# A file's text as it goes in: #pragma once and the project's own includes
# dropped, runs of blank lines made one, no blank line first.
function(part_text file var)
  file(READ "${SOURCE_DIR}/${file}" text)
  set(text "\n${text}")
  string(REGEX REPLACE "\n[ \t]*#[ \t]*pragma[ \t]+once[^\n]*" "" text "${text}")
  # The file's head names the licence once, for every part.
  string(REGEX REPLACE "\n// SPDX-License-Identifier:[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]*#[ \t]*include[ \t]*\"[^\"\n]*\"[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
  string(REGEX REPLACE "^\n+" "" text "${text}")
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# A header's declarations alone: no comment line, no blank line, and no
# system include that an earlier one outside any #if already made (seen_var
# keeps those). Comments at the end of a line of code stay.
function(compact_text file seen_var var)
  part_text("${file}" text)
  string(REPLACE ";" "<semi>" text "${text}")
  string(REPLACE "[" "<lb>" text "${text}")
  string(REPLACE "]" "<rb>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(seen "${${seen_var}}")
  set(depth 0)
  set(out "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(//.*)?$")
      continue()
    endif()
    if(line MATCHES "^[ \t]*#[ \t]*if")
      math(EXPR depth "${depth} + 1")
    elseif(line MATCHES "^[ \t]*#[ \t]*endif")
      math(EXPR depth "${depth} - 1")
    elseif(depth EQUAL 0 AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>[ \t]*$")
      if(CMAKE_MATCH_1 IN_LIST seen)
        continue()
      endif()
      list(APPEND seen "${CMAKE_MATCH_1}")
    endif()
    string(APPEND out "${line}\n")
  endforeach()
  string(REPLACE "<semi>" ";" out "${out}")
  string(REPLACE "<lb>" "[" out "${out}")
  string(REPLACE "<rb>" "]" out "${out}")
  set(${seen_var} "${seen}" PARENT_SCOPE)
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# text as comment lines of at most about 110 characters.
function(comment_lines text var)
  string(REPLACE " " ";" words "${text}")
  set(out "")
  set(line "//")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" width)
    if(width GREATER 110 AND NOT line STREQUAL "//")
      string(APPEND out "${line}\n")
      set(line "//")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  set(${var} "${out}${line}\n" PARENT_SCOPE)
endfunction()

function(count_lines text var)
  string(REGEX REPLACE "[^\n]" "" newlines "${text}")
  string(LENGTH "${newlines}" n)
  set(${var} ${n} PARENT_SCOPE)
endfunction()

# The body: everything after the map. entries holds the map's lines as
# LINE|TEXT, LINE counted from the body's first line.
set(body "")
set(body_lines 0)
set(entries)
function(add_to_body text)
  count_lines("${text}" added)
  math(EXPR lines "${body_lines} + ${added}")
  set(body "${body}${text}" PARENT_SCOPE)
  set(body_lines ${lines} PARENT_SCOPE)
endfunction()
# A part's heading, named in the map as it is here.
function(add_heading name)
  math(EXPR at "${body_lines} + 2")
  list(APPEND entries "${at}|${name}")
  math(EXPR lines "${body_lines} + 2")
  set(entries "${entries}" PARENT_SCOPE)
  set(body "${body}\n// ---- ${name} ----\n" PARENT_SCOPE)
  set(body_lines ${lines} PARENT_SCOPE)
endfunction()

add_heading("declarations the rules need")
list(JOIN declared " " declared_list)
comment_lines("${declared_list}: the headers the rules need, without their comments \
(each is documented in src/NAME.h)." note)
add_to_body("${note}")
set(system_includes)
foreach(h IN LISTS declared)
  compact_text("${h}" system_includes text)
  add_to_body("${text}")
endforeach()

# A part is a .cpp with the headers that come first for it, which its
# heading names too; when there are such headers, a line names each file.
set(emitted ${declared})
foreach(part IN LISTS parts)
  header_closure("${part}" needs)
  set(part_headers)
  foreach(h IN LISTS headers)
    if(h IN_LIST needs AND NOT h IN_LIST emitted)
      list(APPEND emitted "${h}")
      list(APPEND part_headers "${h}")
    endif()
  endforeach()
  list(JOIN part_headers " + " names)
  if(part_headers)
    add_heading("${title_${group_of_${part}}}: ${names} + ${part}")
    foreach(h IN LISTS part_headers)
      part_text("${h}" text)
      add_to_body("// -- ${h}\n${text}\n")
    endforeach()
    add_to_body("// -- ${part}\n")
  else()
    add_heading("${title_${group_of_${part}}}: ${part}")
  endif()
  set(part_start ${body_lines})
  part_text("${part}" text)
  add_to_body("${text}")
  # Where each function the map names is defined: the line in column 0
  # that names it and reaches a "{" before any ";".
  foreach(fn IN LISTS shown_${part})
    string(REGEX MATCH "(^|\n)[A-Za-z_][^\n]*[ *&]${fn}\\([^;{]*{" def "${text}")
    if(NOT def)
      if(fn IN_LIST required_functions)
        message(FATAL_ERROR "${PROGRAM}: no definition of ${fn} found in ${part}")
      endif()
      continue()
    endif()
    string(FIND "${text}" "${def}" pos)
    string(SUBSTRING "${text}" 0 ${pos} before)
    count_lines("${before}" n)
    if(def MATCHES "^\n")
      math(EXPR n "${n} + 1")
    endif()
    math(EXPR at "${part_start} + ${n} + 1")
    list(APPEND entries "${at}|    ${fn}()")
  endforeach()
endforeach()

# ---- The head: what the program is for, how it is built, and the map.
if(DEFINED about_${base})
  set(about "${about_${base}}")
else()
  set(about "The checker program ${base}.")
endif()
if(contestant)
  list(APPEND about ${contestant_note})
endif()
# What the program decides: the rule table, in the words of answer_check.h
# and test_format.h.
if("letter_counts.h" IN_LIST headers)
  set(decides
    "What it decides. The test input holds 26 counts, for a..z, read as 26 fscanf(\"%d\") calls read them. The"
    "answer's first token, after any whitespace, is judged by the first rule that applies:"
    "  no token                     right only when `total`, the counts' sum, is 0"
    "  more than one count is odd   no palindrome exists: right when the token's leading number (as atoi) is -1"
    "  otherwise                    right when its first `total` bytes read the same both ways and hold exactly"
    "                               the letters counted (a token shorter than `total` is wrong)")
  if("judgement.h" IN_LIST headers)
    list(APPEND decides
      "A test input of fewer than 26 integers, a count below 0, or a count or sum above 2147483647 is a judge error.")
  else()
    list(APPEND decides "A broken test input is judged as its counts read: a count that can't be read is 0.")
  endif()
elseif("test_format.h" IN_LIST headers)
  set(decides
    "What it decides: that the test input is 26 decimal integers without sign or leading zero, one space between"
    "neighbours, on one line ended by one '\\n' with nothing before or after, each at most --max-count and their"
    "sum at most --max-total (both 2147483647 unless given). The checker reads any input that passes without a fault.")
else()
  set(decides)
endif()

set(head "")
string(APPEND head "// ${PROGRAM} ${VERSION}, by the 16_checker authors. SPDX-License-Identifier: MIT\n")
string(APPEND head "// ${PROGRAM}.cpp: the ${base} program of the letter-count palindrome checker, in one file.\n")
foreach(line IN LISTS about)
  string(APPEND head "// ${line}\n")
endforeach()
if(decides)
  string(APPEND head "//\n")
  foreach(line IN LISTS decides)
    string(APPEND head "// ${line}\n")
  endforeach()
endif()
string(REPLACE "<semi>" ";" head "${head}")
string(APPEND head
  "//\n"
  "// Compile: g++ -O2 -std=c++17 -static -o ${PROGRAM} ${PROGRAM}.cpp   (or clang++, or without -static)\n"
  "//   Windows: x86_64-w64-mingw32-g++-posix -O2 -std=c++17 -static -o ${PROGRAM}.exe ${PROGRAM}.cpp\n"
  "// Warning-free (-Wall -Wextra -Wpedantic) with g++ and clang at C++11..C++20 and gnu++23, -O0 and -O2, MinGW-w64 C++17.\n"
  "//\n"
  "// Made from the checker's sources in src/, which are edited instead. Its parts in reading order, from these lines:\n")
list(LENGTH entries n_entries)
count_lines("${head}" head_lines)
set(defines "#define CHECKER_VERSION \"${VERSION}\"\n")
if(contestant)
  string(APPEND defines "#define CHECKER_CONTESTANT_TEXT 1\n")
endif()
count_lines("${defines}" define_lines)
# The body's first line follows the head, the map and the defines.
math(EXPR offset "${head_lines} + ${n_entries} + ${define_lines}")
set(map "")
foreach(entry_line IN LISTS entries)
  string(REGEX MATCH "^([0-9]+)\\|(.*)$" unused "${entry_line}")
  math(EXPR line "${CMAKE_MATCH_1} + ${offset}")
  set(text "${CMAKE_MATCH_2}")
  string(LENGTH "${line}" width)
  string(REPEAT " " 6 pad)
  math(EXPR width "6 - ${width}")
  string(SUBSTRING "${pad}" 0 ${width} pad)
  string(APPEND map "//${pad}${line}  ${text}\n")
endforeach()

file(WRITE "${OUTPUT}" "${head}${map}${defines}${body}")
