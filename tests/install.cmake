# The installed program: `cmake --install` into two prefixes of
# build/install-test/ (one with a space in its path), checked with the
# desktop's own tools (tests/install_check.sh) and started in a real X server
# from an empty folder (tests/e2e/installed.sh).
set(INSTALL_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/install_check.sh)
set(INSTALL_ENV "E2E_BUILD_DIR=${CMAKE_BINARY_DIR};E2E_TOOL_DIR=${CMAKE_BINARY_DIR}/e2e")

add_test(NAME install_prefixes COMMAND bash ${INSTALL_CHECK} prefixes WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(install_prefixes PROPERTIES FIXTURES_SETUP installed LABELS install TIMEOUT 120
  ENVIRONMENT "${INSTALL_ENV}")

foreach(check desktop mime man)
  add_test(NAME install_${check} COMMAND bash ${INSTALL_CHECK} ${check} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(install_${check} PROPERTIES FIXTURES_REQUIRED installed LABELS install TIMEOUT 60
    ENVIRONMENT "${INSTALL_ENV}")
endforeach()

add_test(NAME install_window COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/installed.sh
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(install_window PROPERTIES FIXTURES_REQUIRED installed LABELS "install;e2e" TIMEOUT 120
  ENVIRONMENT "${INSTALL_ENV}")
