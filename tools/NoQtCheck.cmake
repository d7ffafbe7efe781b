# cmake -P script run by CTest: the release rixtool binds no Qt, ICU or shared
# C++ library at start; one of them coming back through a library's link
# would cost more than a small section's work on every run.
execute_process(COMMAND "${READELF}" -d "${RIXTOOL}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT dynamic MATCHES "NEEDED")
  message(FATAL_ERROR "readelf -d ${RIXTOOL} failed (status ${rc})")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
foreach(library IN LISTS needed)
  if(library MATCHES "libQt|libicu|libstdc\\+\\+")
    message(FATAL_ERROR "rixtool needs ${library}; its commands use none of it")
  endif()
endforeach()
