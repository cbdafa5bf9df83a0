# A Debian package by CPack: `make package`, or `cpack --config build/CPackConfig.cmake`.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelmovix)
set(CPACK_PACKAGE_VENDOR "the KELMOVIX developers")
# Whoever builds the package for others names themselves: -DKELMOVIX_PACKAGE_MAINTAINER="Name <address>".
# The default is a well-formed address at a domain that can never receive mail.
set(KELMOVIX_PACKAGE_MAINTAINER "KELMOVIX developers <kelmovix@packager.invalid>"
  CACHE STRING "The Maintainer of the Debian package and its changelog: a name and an address")
set(CPACK_PACKAGE_CONTACT "${KELMOVIX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "worst-case re-radiation of a structure near an AM broadcast station")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "An 80x25 calculation screen and command-line modes that estimate the\n\
re-radiation of a tower, pole or building near an AM station from the FCC\n\
effective-field chart, screen it under 47 CFR 1.30002, and cross-check it\n\
with a NEC-2 moment-method model.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The cross-check and the plot run these as programs; without them the rest still works.
# PROJ's library, for kelmovix-datum, is a dependency dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "nec2c, gnuplot-nox")
# The package needs the program, its man page and its changelog only, not the tests and benchmarks that
# `all` builds as well; `make package` builds those first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(${CMAKE_CURRENT_LIST_DIR}/package_files.cmake)
include(CPack)
