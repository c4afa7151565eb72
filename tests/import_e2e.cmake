# The picture import of the real program under Xvfb (tests/e2e/import.sh),
# with its tool that makes the pictures and checks the saved tile files.
set(IMPORT_E2E_TOOL_DIR ${CMAKE_BINARY_DIR}/e2e)
add_executable(import_pictures ${CMAKE_CURRENT_SOURCE_DIR}/e2e/import_pictures.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/support/picture_files.cpp)
target_include_directories(import_pictures PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_target_properties(import_pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${IMPORT_E2E_TOOL_DIR})

add_test(NAME window_import COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/import.sh
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(window_import PROPERTIES LABELS e2e TIMEOUT 90
  ENVIRONMENT "E2E_BUILD_DIR=${CMAKE_BINARY_DIR};E2E_TOOL_DIR=${IMPORT_E2E_TOOL_DIR}")

# The tool of the pick screen's keys in the real program (tests/e2e/suite_pick.sh).
add_executable(pick_pictures ${CMAKE_CURRENT_SOURCE_DIR}/e2e/pick_pictures.cpp)
target_include_directories(pick_pictures PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
target_link_libraries(pick_pictures PRIVATE tilesmith_core)
set_target_properties(pick_pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${IMPORT_E2E_TOOL_DIR})
