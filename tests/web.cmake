# The web build in Debian's chromium, headless (tests/web/*.test.mjs, driven
# by playwright-core): the site is built by scripts/build_web.sh first, and
# the desktop's side of each comparison comes from web_replay, which runs the
# same actions on the scripted binding.
add_executable(web_replay ${CMAKE_CURRENT_SOURCE_DIR}/web/replay.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/support/harness.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/image.cpp)
target_link_libraries(web_replay PRIVATE tilesmith_scripted PNG::PNG)
target_include_directories(web_replay PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# Beside the program, where it finds the supplied files.
set_target_properties(web_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(web_replay supplied_files)

# The site, built once before the browser tests.
add_test(NAME web_site COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/build_web.sh)
set_tests_properties(web_site PROPERTIES FIXTURES_SETUP web_site LABELS web TIMEOUT 600
  ENVIRONMENT "TILESMITH_BUILD_DIR=${CMAKE_BINARY_DIR}")

file(GLOB WEB_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.test.mjs)
foreach(script ${WEB_TESTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME web_${name} COMMAND node --test --test-reporter=tap ${script}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/web)
  set_tests_properties(web_${name} PROPERTIES LABELS web TIMEOUT 300 FIXTURES_REQUIRED web_site
    ENVIRONMENT "TILESMITH_BUILD_DIR=${CMAKE_BINARY_DIR}")
endforeach()
