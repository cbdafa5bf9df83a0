# A Debian package by CPack: `make package`, or `cpack --config build/CPackConfig.cmake`.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelmovix)
set(CPACK_PACKAGE_VENDOR "the KELMOVIX developers")
set(CPACK_PACKAGE_CONTACT "the KELMOVIX developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "worst-case re-radiation of a structure near an AM broadcast station")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "An 80x25 calculation screen and command-line modes that estimate the re-radiation\n\
of a tower, pole or building near an AM station from the FCC effective-field chart,\n\
screen it under 47 CFR 1.30002, and cross-check it with a NEC-2 moment-method model.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The cross-check and the plot run these as programs; without them the rest still works.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "nec2c, gnuplot-nox")
# The package needs the program and its man page only, not the tests and benchmarks that
# `all` builds as well; `make package` builds those two first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
