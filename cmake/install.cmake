# What `cmake --install` and the package put in place.

install(TARGETS kelmovix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where kelmovix looks for it: ../libexec/kelmovix beside its own folder.
install(TARGETS kelmovix-datum RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kelmovix)

# The installed man page takes its version from the project, and is compressed as
# Debian's policy asks; tests/docs checks that docs/kelmovix.1 says the same version.
file(READ ${PROJECT_SOURCE_DIR}/docs/kelmovix.1 kelmovix_man_page)
string(REGEX REPLACE "\"kelmovix [^\"]*\"" "\"kelmovix ${PROJECT_VERSION}\"" kelmovix_man_page
  "${kelmovix_man_page}")
file(WRITE ${PROJECT_BINARY_DIR}/docs/kelmovix.1.new "${kelmovix_man_page}")
configure_file(${PROJECT_BINARY_DIR}/docs/kelmovix.1.new ${PROJECT_BINARY_DIR}/docs/kelmovix.1 COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/kelmovix.1)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/docs/kelmovix.1.gz
  COMMAND gzip -9 -n -f -k ${PROJECT_BINARY_DIR}/docs/kelmovix.1
  DEPENDS ${PROJECT_BINARY_DIR}/docs/kelmovix.1
  COMMENT "Compressing the man page")
add_custom_target(man_page ALL DEPENDS ${PROJECT_BINARY_DIR}/docs/kelmovix.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/docs/kelmovix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES scripts/bash-completion/kelmovix DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES docs/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
