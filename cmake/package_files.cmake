# The files Debian asks of a native package beside the program: its changelog, made from
# the project's version and dated as the man page, and lintian's overrides with their reasons.

file(READ ${PROJECT_SOURCE_DIR}/docs/kelmovix.1 kelmovix_man_title LIMIT 200)
if(NOT kelmovix_man_title MATCHES "^\\.TH [^\n]*\"([0-9]+-[0-9]+-[0-9]+)\"")
  message(FATAL_ERROR "docs/kelmovix.1's title line carries no date as YYYY-MM-DD")
endif()
# A changelog's date is RFC 5322's, weekday included.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${CMAKE_MATCH_1}
  OUTPUT_VARIABLE kelmovix_release_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/docs/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/docs/changelog.gz
  COMMAND gzip -9 -n -f -k ${PROJECT_BINARY_DIR}/docs/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/docs/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/docs/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/docs/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME kelmovix)
