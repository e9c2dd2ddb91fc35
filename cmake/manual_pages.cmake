# Manual pages: the page in the source tree names the program in its .TH footer and reads as it
# stands (man -l cli/dravlin.1); the copy that is installed names the version too, which stays
# defined once, in project().
function(dravlin_manual_page source program)
  file(READ ${source} page)
  string(REGEX REPLACE "\n(\\.TH [^\n]* \"${program})\"" "\n\\1 ${PROJECT_VERSION}\"" versioned "\n${page}")
  string(SUBSTRING "${versioned}" 1 -1 versioned)
  if(versioned STREQUAL page)
    message(FATAL_ERROR "${source}: no .TH line whose footer names ${program}")
  endif()
  get_filename_component(name ${source} NAME)
  # Copied only when it changed, so that an unchanged page is not installed anew.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.new "${versioned}")
  configure_file(${CMAKE_CURRENT_BINARY_DIR}/${name}.new ${CMAKE_CURRENT_BINARY_DIR}/${name} COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
