# cmake -P script run by CTest: rixtool mas, dump and sgml on input that
# converts to nothing (empty, random bytes, a master cut inside its first
# header) warn on standard error and exit non-zero; mas and dump on the
# whole master exit 0 and print nothing on standard error.
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/empty.sgm" "")
string(RANDOM LENGTH 3000 RANDOM_SEED 7 ALPHABET "abcdefghijklmnopqrstuvwxyz&;#!-_0123456789 \n" noise)
file(WRITE "${WORK}/random.sgm" "${noise}")
file(READ "${MASTER}" whole)
string(FIND "${whole}" "<sect " at)
math(EXPR cut "${at} + 40")
string(SUBSTRING "${whole}" 0 ${cut} head)
string(REGEX REPLACE "<front>.*</front>\n" "" head "${head}")
string(REGEX REPLACE "<div [^\n]*\n" "" head "${head}")
file(WRITE "${WORK}/cut.sgm" "${head}")

foreach(command mas dump sgml)
  foreach(case empty random cut)
    execute_process(COMMAND "${RIXTOOL}" ${command} "${WORK}/${case}.sgm" OUTPUT_QUIET ERROR_VARIABLE err
                    RESULT_VARIABLE rc)
    if(rc EQUAL 0 OR NOT err MATCHES "WARNING")
      message(FATAL_ERROR "rixtool ${command} on ${case} input: status ${rc}, standard error '${err}'")
    endif()
  endforeach()
endforeach()
foreach(command mas dump)
  execute_process(COMMAND "${RIXTOOL}" ${command} "${MASTER}" fr OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "rixtool ${command} on the whole master: status ${rc}, standard error '${err}'")
  endif()
endforeach()
