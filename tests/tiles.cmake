# Save and load through the real program under Xvfb, driven by xdotool. It
# needs the window binding's test library and the command menu.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window_lib.sh AND EXISTS ${CMAKE_SOURCE_DIR}/app/screens/menu.cpp)
  add_test(NAME e2e_save_load COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/save_load.sh
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e_save_load PROPERTIES LABELS e2e TIMEOUT 90
    ENVIRONMENT "E2E_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
