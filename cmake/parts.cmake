# Which optional parts this build has. A part whose dependency is missing for the target (the
# desktop front end without Qt 6 where it is built on Qt, that is everywhere but Windows, the mail export without GMime, the benchmarks without Google
# Benchmark, the tests without GoogleTest) is left out with one line that says so, unless
# DRAVLIN_REQUIRE_ALL asks for every part, as the test command does: there a missing dependency
# must fail the configuration rather than drop tests without a word.
#
# A part left out is switched off by a normal variable of the option's name, which shadows the
# cached option for this configuration only: the user's choice stays in the cache, and a later
# configuration that finds the dependency builds the part again.

option(DRAVLIN_REQUIRE_ALL "Fail the configuration when a dependency of any part is missing" OFF)

function(dravlin_part option found description missing)
  if(NOT ${option} OR ${found})
    return()
  endif()
  if(DRAVLIN_REQUIRE_ALL)
    message(FATAL_ERROR "Dravlin: cannot build ${description}: ${missing} is missing for this target (DRAVLIN_REQUIRE_ALL is on)")
  endif()
  message(STATUS "Dravlin: leaving out ${description}: ${missing} is missing for this target")
  set(${option} OFF PARENT_SCOPE)
endfunction()

# On Windows the front end stands on the system's own windows.
if(DRAVLIN_BUILD_FRONTEND AND NOT DRAVLIN_FUZZ AND NOT WIN32)
  find_package(Qt6 QUIET COMPONENTS Widgets Svg)
  dravlin_part(DRAVLIN_BUILD_FRONTEND Qt6_FOUND "the desktop front end" "Qt 6 (Widgets, Svg)")
endif()

if(WIN32 AND NOT DRAVLIN_BUILD_MAIL)
  message(STATUS "Dravlin: leaving out the mail export: GMime 3 has no Windows build here")
elseif(DRAVLIN_BUILD_MAIL)
  find_package(PkgConfig QUIET)
  set(dravlin_gmime_found FALSE)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(GMIME QUIET IMPORTED_TARGET gmime-3.0)
    set(dravlin_gmime_found ${GMIME_FOUND})
  endif()
  dravlin_part(DRAVLIN_BUILD_MAIL dravlin_gmime_found "the mail export" "GMime 3")
endif()

if(DRAVLIN_BUILD_BENCH)
  find_package(benchmark QUIET)
  dravlin_part(DRAVLIN_BUILD_BENCH benchmark_FOUND "the benchmarks" "Google Benchmark")
endif()

# The Windows build compiles GoogleTest from Debian's sources for the target.
if(DRAVLIN_BUILD_TESTS)
  if(WIN32)
    set(DRAVLIN_GTEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
    set(dravlin_gtest_found FALSE)
    if(EXISTS ${DRAVLIN_GTEST_SOURCES}/CMakeLists.txt)
      set(dravlin_gtest_found TRUE)
    endif()
    dravlin_part(DRAVLIN_BUILD_TESTS dravlin_gtest_found "the tests" "GoogleTest's sources (${DRAVLIN_GTEST_SOURCES})")
  else()
    find_package(GTest QUIET)
    find_package(Python3 QUIET COMPONENTS Interpreter)
    set(dravlin_test_tools_found FALSE)
    if(GTest_FOUND AND Python3_FOUND)
      set(dravlin_test_tools_found TRUE)
    endif()
    dravlin_part(DRAVLIN_BUILD_TESTS dravlin_test_tools_found "the tests" "GoogleTest or Python 3")
  endif()
endif()
