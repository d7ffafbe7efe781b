# tamrin_library(NAME [COMPONENTS dir...] LINKS ...): a static library from the
# *.cpp files of the calling folder and of the named component sub-folders (not
# tests/, testing/ or ui/), with the repository root as include root.
function(tamrin_library name)
  cmake_parse_arguments(ARG "" "" "COMPONENTS;LINKS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${ARG_COMPONENTS})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "${name}: component folder ${dir} does not exist")
    endif()
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    # A subsystem not built yet: an interface library keeps the link graph whole.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# tamrin_no_interposition(NAME): GCC compiles the library's position-independent
# code as if any function could be replaced when the program loads, and so
# inlines none across calls; this says none is (Clang assumes so already).
function(tamrin_no_interposition name)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-semantic-interposition>)
endfunction()

# tamrin_hot_code(NAME [SOURCES files...]): the optimised builds compile the
# library, or only the named sources of it, at -O3: the master conversion
# spends its time in many small loops and calls that -O2 leaves as they are.
# GCC 12 at -O3 warns of overlapping copies inside std::string's operator+
# that cannot happen (a known false warning of GCC 12); it is left out there.
function(tamrin_hot_code name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  set(flag $<$<CONFIG:Release,RelWithDebInfo>:-O3$<$<CXX_COMPILER_ID:GNU>:$<SEMICOLON>-Wno-restrict>>)
  if(ARG_SOURCES)
    set_property(SOURCE ${ARG_SOURCES} TARGET_DIRECTORY ${name} APPEND PROPERTY COMPILE_OPTIONS ${flag})
  else()
    target_compile_options(${name} PRIVATE ${flag})
  endif()
endfunction()

# tamrin_tests(NAME [GUI] LINKS ...): one GoogleTest executable from tests/*.cpp
# of the calling folder, registered with CTest. Tests find their fixtures
# through TAMRIN_SOURCE_DIR. Only GUI tests (windows, Qt Gui) run Qt offscreen;
# the core libraries' tests get no display setting, so they show that the core
# needs none.
function(tamrin_tests name)
  cmake_parse_arguments(ARG "GUI" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE
    TAMRIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TAMRIN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
  add_test(NAME ${name} COMMAND ${name}_tests)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TAMRIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 900)
  if(ARG_GUI)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  else()
    # Unset, not inherited: a display in the developer's session must not
    # hide a core test that needs one.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION
      "QT_QPA_PLATFORM=unset:;DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
  endif()
endfunction()
