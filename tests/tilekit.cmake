# tilekit: the gtest suite runs the built program; the fuzz targets get a
# short smoke run from a seed corpus when they are built.
add_dependencies(tilesmith_tests tilekit)

if(TILEKIT_FUZZ_DIR)
  set(rate ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_rate.py)
  add_test(NAME tilekit_fuzz_smoke
    COMMAND sh -c "rm -rf corpus seeds && mkdir -p corpus seeds && ./tilekit_make_seeds seeds && \
python3 ${rate} ./tilekit_png_import_fuzz -runs=30000 -seed=1 -max_len=4096 corpus seeds && \
python3 ${rate} ./tilekit_palette_fuzz -runs=30000 -seed=1 -max_len=4096 && \
python3 ${rate} ./tilekit_console_import_fuzz -runs=30000 -seed=1 -max_len=4096 && \
rm -rf corpus && mkdir corpus && python3 ${rate} ./tilekit_split_fuzz -runs=20000 -seed=1 -max_len=4096 corpus seeds"
    WORKING_DIRECTORY ${TILEKIT_FUZZ_DIR})
endif()

# One case runs a tilekit command in the test's own process, where a rename
# can be made to fail.
target_link_libraries(tilesmith_tests PRIVATE tilekit_lib)
