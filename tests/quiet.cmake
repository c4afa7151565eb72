# What the two scripts a user runs print: a plain Release build, configured
# afresh, prints nothing but its progress (no warning, no tool's figures);
# ./run --web serves on the port --port gives, 8080 without it.
add_test(NAME QuietReleaseBuild
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/quiet_build.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/quiet-release 8)
# A whole build of its own: eight of the suite's processors.
set_tests_properties(QuietReleaseBuild PROPERTIES LABELS build PROCESSORS 8 TIMEOUT 900)
add_test(NAME RunWebPort COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/run_web_port.sh ${CMAKE_SOURCE_DIR}/run)
set_tests_properties(RunWebPort PROPERTIES LABELS structure TIMEOUT 120)
