# The desktop's parts that need no window: file URIs and the list of recent
# files (checked against GLib's own GBookmarkFile, which GTK programs write
# it with), the window's kept state, and the portal's reading of errors.
# A binary of its own: it links GLib and the portal, and no SDL.
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
add_executable(desktop_parts_test ${CMAKE_CURRENT_SOURCE_DIR}/desktop/desktop_parts_test.cpp
               ${CMAKE_SOURCE_DIR}/platform/sdl/window_state.cpp)
target_link_libraries(desktop_parts_test PRIVATE tilesmith_portal PkgConfig::GLIB GTest::gtest GTest::gtest_main)
gtest_discover_tests(desktop_parts_test PROPERTIES LABELS unit)

# The window tests' drag source (tests/e2e/xdnd_drop.cpp): files dropped on
# the editor's window as a file manager drops them.
find_package(X11 REQUIRED)
add_executable(xdnd_drop ${CMAKE_CURRENT_SOURCE_DIR}/e2e/xdnd_drop.cpp)
target_link_libraries(xdnd_drop PRIVATE X11::X11)
set_target_properties(xdnd_drop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e)
