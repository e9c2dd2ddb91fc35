# Run by cpack -G DEB once the components are staged, one directory each under
# CPACK_TEMPORARY_DIRECTORY: puts in what Debian asks of every package beyond the install rules.
# Another generator (cpack -G TGZ) packages the install rules as they are.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(NOT CPACK_DRAVLIN_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(FATAL_ERROR "The Debian packages install under ${CPACK_PACKAGING_INSTALL_PREFIX}, but this tree is "
    "configured for ${CPACK_DRAVLIN_INSTALL_PREFIX}: configure a tree with "
    "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} and run cpack there.")
endif()

# gzip -9n: the strongest compression, without the name and time stamp (the same tree gives the
# same bytes).
function(dravlin_gzip source target)
  execute_process(COMMAND ${CPACK_DRAVLIN_GZIP} -9nc ${source} OUTPUT_FILE ${target} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source}: ${failed}")
  endif()
endfunction()

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(root ${CPACK_TEMPORARY_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX})
  # Every package carries its copyright file and its changelog.
  set(docs ${root}/share/doc/${package})
  file(MAKE_DIRECTORY ${docs})
  file(COPY_FILE ${CPACK_DRAVLIN_DEB_COPYRIGHT} ${docs}/copyright)
  dravlin_gzip(${CPACK_DRAVLIN_DEB_CHANGELOG} ${docs}/changelog.Debian.gz)
  # Manual pages are kept compressed.
  file(GLOB_RECURSE pages ${root}/share/man/*.[1-9])
  foreach(page IN LISTS pages)
    dravlin_gzip(${page} ${page}.gz)
    file(REMOVE ${page})
  endforeach()
endforeach()
