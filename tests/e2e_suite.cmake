# The end-to-end suite: the real program under a private Xvfb, driven by
# xdotool through every tool and menu command (tests/e2e/suite_*.sh, one
# editor session each), screens compared with tests/golden/suite_*.png and
# saved tile files read back by tests/e2e/suite_tiles.cpp.
# TILESMITH_REGENERATE_GOLDEN=1 ctest -L e2e writes the golden frames anew.
set(E2E_TOOL_DIR ${CMAKE_BINARY_DIR}/e2e)
add_executable(suite_tiles ${CMAKE_CURRENT_SOURCE_DIR}/e2e/suite_tiles.cpp)
set_target_properties(suite_tiles PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${E2E_TOOL_DIR})

file(GLOB SUITE_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/suite_*.sh)
list(REMOVE_ITEM SUITE_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/suite_lib.sh)
foreach(script ${SUITE_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e_${name} COMMAND bash ${script} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # Status 77: what the suite checks is not in this build (it says which).
  set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77
    ENVIRONMENT "E2E_BUILD_DIR=${CMAKE_BINARY_DIR};E2E_TOOL_DIR=${E2E_TOOL_DIR}")
endforeach()
# The painting tools once more at scale 2: drags, swatches and the mode
# button through a window of 1280 x 960, against the same golden frames.
add_test(NAME e2e_suite_tools_scale_2 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/suite_tools.sh
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_suite_tools_scale_2 PROPERTIES LABELS e2e TIMEOUT 120
  ENVIRONMENT "E2E_BUILD_DIR=${CMAKE_BINARY_DIR};E2E_TOOL_DIR=${E2E_TOOL_DIR};E2E_SCALE=2")
# The random kill -9 trials take up to 15 s each.
set_tests_properties(e2e_suite_recovery_trials PROPERTIES TIMEOUT 240)
