# The SDL2 binding in a real X server: private Xvfb instances driven by
# xdotool (tests/e2e/*.sh), with three small tools of their own.
find_package(X11 REQUIRED)

set(E2E_TOOL_DIR ${CMAKE_BINARY_DIR}/e2e)
add_executable(sdl_probe ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sdl_probe.cpp)
target_link_libraries(sdl_probe PRIVATE tilesmith_sdl)
add_executable(close_window ${CMAKE_CURRENT_SOURCE_DIR}/e2e/close_window.cpp)
target_link_libraries(close_window PRIVATE X11::X11)
add_executable(screen_check ${CMAKE_CURRENT_SOURCE_DIR}/e2e/screen_check.cpp)
target_link_libraries(screen_check PRIVATE tilesmith_core)
set_target_properties(sdl_probe close_window screen_check PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${E2E_TOOL_DIR})

function(add_window_test name script)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${script} ${ARGN}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT 60
    ENVIRONMENT "E2E_BUILD_DIR=${CMAKE_BINARY_DIR};E2E_TOOL_DIR=${E2E_TOOL_DIR}")
endfunction()

add_window_test(window_cursor_scale_1 sdl_cursor.sh 1)
add_window_test(window_cursor_scale_2 sdl_cursor.sh 2)
add_window_test(window_cursor_scale_3 sdl_cursor.sh 3)
add_window_test(window_close sdl_close.sh)
add_window_test(window_no_display sdl_no_display.sh)
add_window_test(window_keys sdl_keys.sh)
add_window_test(window_buttons sdl_buttons.sh)
add_window_test(window_taps sdl_taps.sh)
add_window_test(window_frames_scale_1 sdl_frames.sh 1)
add_window_test(window_frames_scale_2 sdl_frames.sh 2)

# The key table of the binding, checked with SDL's key constants: the headers
# only, so this binary links no SDL either.
add_executable(sdl_keys_test ${CMAKE_CURRENT_SOURCE_DIR}/sdl_keys/keys_test.cpp)
target_include_directories(sdl_keys_test PRIVATE ${CMAKE_SOURCE_DIR}
  $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(sdl_keys_test PRIVATE GTest::gtest GTest::gtest_main)
gtest_discover_tests(sdl_keys_test PROPERTIES LABELS unit)
