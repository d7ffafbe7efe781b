# NumberCheck.cmake: fails on a command or control number written as a raw
# `case` label outside the tables that name them.
#   cmake -DROOT=<source folder> -P NumberCheck.cmake
#
# Command ids are named once in platform/CommandIds.h, the control ids of a
# dialog beside the dialog, in headers whose name ends in "Ids.h": only those
# may spell a number of the command range (3xxxx) or the framework's (5xxxx)
# after `case`. Every other .h and .cpp under ROOT (but build folders and these
# checks' own test trees) names them.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "NumberCheck: ROOT (the source folder) is not set")
endif()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
set(checked 0)
set(errors "")
foreach(src IN LISTS sources)
  if(src MATCHES "^build" OR src MATCHES "^cmake/tests/" OR src MATCHES "Ids\\.h$")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${ROOT}/${src}" hits REGEX "case[ \t]+[35][0-9][0-9][0-9][0-9][ \t]*:")
  foreach(line IN LISTS hits)
    string(REGEX MATCH "case[ \t]+[0-9]+[ \t]*:" label "${line}")
    string(REGEX REPLACE "[ \t]+" " " label "${label}")
    list(APPEND errors "${src}: ${label}")
  endforeach()
endforeach()

if(errors)
  list(LENGTH errors count)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "${count} raw number(s) in case labels; name them in a table:\n  ${text}")
endif()
message(STATUS "Numbers named: ${checked} files without a raw command or control number in a case label")
