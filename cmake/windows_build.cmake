# What the Windows build takes from the build host: CLI11, which is header-only, and GoogleTest,
# built from Debian's sources for the target. Neither may put the host's /usr/include on the
# cross compiler's path, where its C library headers would shadow mingw's. Included before the
# project's warning options, so GoogleTest is built without them.

# The resource compiler, for the manifest of dravlin.exe.
enable_language(RC)

# CLI11 from a directory of its own that holds only the CLI headers.
find_path(DRAVLIN_CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(dravlin_cli11_include ${CMAKE_BINARY_DIR}/cli11-include)
file(MAKE_DIRECTORY ${dravlin_cli11_include})
file(CREATE_LINK ${DRAVLIN_CLI11_HEADERS}/CLI ${dravlin_cli11_include}/CLI SYMBOLIC)
add_library(dravlin_cli11 INTERFACE)
target_include_directories(dravlin_cli11 SYSTEM INTERFACE ${dravlin_cli11_include})
add_library(CLI11::CLI11 ALIAS dravlin_cli11)

if(DRAVLIN_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${DRAVLIN_GTEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The names that find_package(GTest) gives, where this version of the sources lacks them.
  foreach(gtest_target gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${gtest_target})
      add_library(GTest::${gtest_target} ALIAS ${gtest_target})
    endif()
  endforeach()
endif()

# Large files through the C library's descriptors (lseek, stat) as on POSIX.
add_compile_definitions(_FILE_OFFSET_BITS=64 WIN32_LEAN_AND_MEAN NOMINMAX)

# The zip of the Windows build (cpack -G ZIP): dravlin.exe, wdravlin.exe and dravlinw.dll in bin/, the import
# library dravlinw.lib in lib/, dravlinw.h in include/, and the README at the top.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME dravlin)
set(CPACK_PACKAGE_FILE_NAME dravlin-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
