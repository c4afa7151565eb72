# The editor screen in a real X server (tests/e2e/editor_window.sh), with the
# tool that compares a screenshot with a golden frame. Needs the window tests'
# library of the SDL binding.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window_lib.sh)
  set(E2E_TOOL_DIR ${CMAKE_BINARY_DIR}/e2e)
  add_executable(screen_compare ${CMAKE_CURRENT_SOURCE_DIR}/e2e/screen_compare.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/support/image.cpp)
  target_link_libraries(screen_compare PRIVATE tilesmith_core PNG::PNG)
  target_include_directories(screen_compare PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(screen_compare PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${E2E_TOOL_DIR})
  foreach(scale 1 2)
    add_test(NAME editor_window_scale_${scale}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/editor_window.sh ${scale}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(editor_window_scale_${scale} PROPERTIES LABELS e2e TIMEOUT 60
      ENVIRONMENT "E2E_BUILD_DIR=${CMAKE_BINARY_DIR};E2E_TOOL_DIR=${E2E_TOOL_DIR}")
  endforeach()
endif()
