# The Debian packages (cpack -G DEB), split as Debian splits a library and its programs:
#   libdravlinw1     the engine, libdravlinw.so.1 (the package is named after the soname)
#   libdravlinw-dev  dravlinw.h, the libdravlinw.so link and dravlinw.pc
#   dravlin          the command line and wdravlin with their manual pages, wdravlin's desktop
#                    entry and icon
# Each is one install component. The packages install under /usr, so the tree must be configured
# with CMAKE_INSTALL_PREFIX=/usr: the library's directory (lib/<multiarch> there) is settled when
# the tree is configured, and cpack refuses another tree.
# Their dependencies on other packages are found by dpkg-shlibdeps from the binaries themselves.

set(DRAVLIN_DEB_MAINTAINER "Dravlin developers <dravlin@example.org>" CACHE STRING
  "The Maintainer field of the Debian packages")
set(DRAVLIN_DEB_RELEASE 1)
set(dravlin_deb_version ${PROJECT_VERSION}-${DRAVLIN_DEB_RELEASE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dravlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${DRAVLIN_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DRAVLIN_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE dravlin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library development programs)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The library's package says which package provides its soname (the shlibs file) and lets dpkg
# run ldconfig once for every package installed with it (the trigger; cpack also calls ldconfig
# from the maintainer scripts, which does no harm).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# wdravlin needs libdravlinw.so.1, which is not installed on the building machine but staged
# beside it for libdravlinw1 (dpkg-shlibdeps runs in the component's staging directory); the
# dependency on that package comes from the components' own dependency below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../library${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libdravlinw1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# Descriptions: the synopsis, then lines of at most 80 characters (a line may not begin with a dot).
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "conversion engine for CIM filing cabinet messages
The engine of Dravlin, which converts the message files of a CompuServe
Information Manager (CIM) filing cabinet (e-mail, forum messages, forum
threads, display articles and news stories) into plain text or
comma-separated database rows. It only reads the cabinet.
.
This package contains the shared library with its C interface.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdravlinw-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "conversion engine for CIM filing cabinet messages - development files
The engine of Dravlin, which converts the message files of a CompuServe
Information Manager (CIM) filing cabinet into plain text or comma-separated
database rows.
.
This package contains the header dravlinw.h, the link to the library and the
pkg-config file that a C program builds against.")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME dravlin)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_PROGRAMS_DEPENDS library)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "converter for CIM filing cabinet messages
Dravlin converts the message files of a CompuServe Information Manager (CIM)
filing cabinet (e-mail, forum messages, forum threads, display articles and
news stories) into plain text, into one comma-separated file for a database
or a spreadsheet, or into mail (mbox, Maildir or single .eml files). It only
reads the cabinet.
.
This package contains the command line, dravlin, and the desktop program,
wdravlin, which browses the cabinet's folders and messages and shows a message
converted.")

# What Debian asks of every package beyond the install rules: its copyright file and changelog
# in /usr/share/doc/<package>/, the changelog and the manual pages compressed. The changelog is
# written now; the script that cpack runs before it builds the packages puts them in place.
set(CPACK_DRAVLIN_DEB_CHANGELOG ${PROJECT_BINARY_DIR}/debian/changelog.Debian)
set(CPACK_DRAVLIN_DEB_COPYRIGHT ${PROJECT_SOURCE_DIR}/cmake/debian/copyright)
set(CPACK_DRAVLIN_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${CPACK_DRAVLIN_DEB_CHANGELOG} @ONLY)
find_program(DRAVLIN_GZIP gzip REQUIRED)
set(CPACK_DRAVLIN_GZIP ${DRAVLIN_GZIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/staged_files.cmake)

include(CPack)
