# cmake -P script run by CTest: the master MASTER is valid, rixtool writes it
# back as SGML that onsgmls validates against CATALOG, the written master
# converts to the same line text as the original in English and French, and
# writing it back again changes nothing; the same for a master of GENERATED
# sections that rixtool genmaster writes. Each of MORE (a list of masters
# that need not be valid themselves) is written back as valid SGML too.
# Files go to WORK.
file(MAKE_DIRECTORY "${WORK}")

function(run_checked out_file)
  execute_process(COMMAND ${ARGN} OUTPUT_FILE "${out_file}" ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} exited ${rc}: ${err}")
  endif()
endfunction()

function(validate file)
  execute_process(COMMAND "${ONSGMLS}" -s -c "${CATALOG}" "${file}" OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "${file} does not validate (${rc}):\n${out}${err}")
  endif()
endfunction()

function(expect_same a b)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${a}" "${b}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

# The full check of one valid master; its files are named after tag.
function(check_master master tag)
  validate("${master}")
  run_checked("${WORK}/${tag}.once.sgm" "${RIXTOOL}" sgml "${master}")
  validate("${WORK}/${tag}.once.sgm")
  file(READ "${WORK}/${tag}.once.sgm" head LIMIT 32)
  if(NOT head STREQUAL "<!DOCTYPE rix SYSTEM \"rix.dtd\">\n")
    message(FATAL_ERROR "the written master does not start with its document type declaration: ${head}")
  endif()
  foreach(language en fr)
    set(arg "")
    if(language STREQUAL "fr")
      set(arg fr)
    endif()
    run_checked("${WORK}/${tag}.original.${language}.mas" "${RIXTOOL}" mas "${master}" ${arg})
    run_checked("${WORK}/${tag}.once.${language}.mas" "${RIXTOOL}" mas "${WORK}/${tag}.once.sgm" ${arg})
    file(SIZE "${WORK}/${tag}.original.${language}.mas" size)
    if(size LESS 500)
      message(FATAL_ERROR "the ${language} line text of ${master} is only ${size} bytes")
    endif()
    expect_same("${WORK}/${tag}.original.${language}.mas" "${WORK}/${tag}.once.${language}.mas")
  endforeach()
  run_checked("${WORK}/${tag}.twice.sgm" "${RIXTOOL}" sgml "${WORK}/${tag}.once.sgm")
  expect_same("${WORK}/${tag}.once.sgm" "${WORK}/${tag}.twice.sgm")
endfunction()

check_master("${MASTER}" fixture)
# A generated master shaped like a published one: front matter, divisions,
# tables with spans, French text.
run_checked("${WORK}/generated.sgm" "${RIXTOOL}" genmaster ${GENERATED})
check_master("${WORK}/generated.sgm" generated)
foreach(other ${MORE})
  get_filename_component(name "${other}" NAME_WE)
  run_checked("${WORK}/more-${name}.sgm" "${RIXTOOL}" sgml "${other}")
  file(SIZE "${WORK}/more-${name}.sgm" size)
  if(size LESS 500)
    message(FATAL_ERROR "${other} was written back as only ${size} bytes")
  endif()
  validate("${WORK}/more-${name}.sgm")
endforeach()
