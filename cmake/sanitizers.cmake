# Instrumented builds. All stay off by default, so the normal g++ build is untouched.
#
# DRAVLIN_SANITIZE: the whole build, tests included, with AddressSanitizer (leak checking is
# part of it on Linux) and UndefinedBehaviorSanitizer; every report ends the program, so a
# test that triggers one fails.
# DRAVLIN_SANITIZE_THREAD: the whole build with ThreadSanitizer, for the suites that run threads;
# a report ends the program as above. It cannot be combined with AddressSanitizer, so it excludes
# the other two.
# DRAVLIN_FUZZ: the same sanitizers as DRAVLIN_SANITIZE plus libFuzzer's coverage instrumentation,
# and the fuzz targets in fuzz/; needs clang.
option(DRAVLIN_SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and leak checking" OFF)
option(DRAVLIN_SANITIZE_THREAD "Build with ThreadSanitizer (not with DRAVLIN_SANITIZE or DRAVLIN_FUZZ)" OFF)
option(DRAVLIN_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(DRAVLIN_SANITIZE_THREAD AND (DRAVLIN_SANITIZE OR DRAVLIN_FUZZ))
  message(FATAL_ERROR "DRAVLIN_SANITIZE_THREAD cannot be combined with DRAVLIN_SANITIZE or DRAVLIN_FUZZ: "
                      "ThreadSanitizer and AddressSanitizer exclude each other")
endif()

if(DRAVLIN_SANITIZE OR DRAVLIN_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(DRAVLIN_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(DRAVLIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DRAVLIN_FUZZ needs clang (configure with CC=clang CXX=clang++)")
  endif()
  # Every library is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
