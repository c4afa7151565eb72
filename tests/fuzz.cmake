# Short smoke runs of the libFuzzer targets: each target for 20 000
# executions from its seed corpus, so that a reader that crashes on the
# seeds or on their first mutations fails the suite, and so does an
# allocation over 8 MB (the decoders' bound, fuzz/picture_fuzzer.cpp) or a
# target too slow for 100 million executions in an hour on eight cores
# (tests/fuzz_rate.py). The fuzzers are built with clang in a build
# directory of their own (build/fuzz), as part of the main build. Long runs:
# scripts/fuzz.sh.
find_program(FUZZ_CLANGXX NAMES clang++-14 clang++)
if(NOT FUZZ_CLANGXX)
  message(STATUS "clang++ not found: the fuzzers and their smoke runs are left out")
  return()
endif()

include(ExternalProject)
set(FUZZ_BUILD_DIR ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(fuzzers
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
  BINARY_DIR ${FUZZ_BUILD_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${FUZZ_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DCMAKE_COMPILE_WARNING_AS_ERROR=$<BOOL:${CMAKE_COMPILE_WARNING_AS_ERROR}>
  # Its configuring's report in a log, shown only when it fails.
  LOG_CONFIGURE ON
  LOG_OUTPUT_ON_FAILURE ON
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD OFF)

set(FUZZ_TARGETS pcx bmp png palette_file fonts tile_file picture_bmp picture_pcx picture_gif picture_iff picture_tga
    picture_qoi picture_pnm picture_webp picture_jpeg picture_tiff)
foreach(target ${FUZZ_TARGETS})
  # New inputs go to a scratch directory, never into the repository's seeds.
  set(scratch ${FUZZ_BUILD_DIR}/smoke/${target})
  add_test(NAME fuzz_smoke_${target}
    COMMAND sh -c "rm -rf '${scratch}' && mkdir -p '${scratch}' && exec python3 '${CMAKE_CURRENT_SOURCE_DIR}/fuzz_rate.py' '${FUZZ_BUILD_DIR}/${target}_fuzzer' -runs=20000 -seed=1 -malloc_limit_mb=8 -artifact_prefix='${scratch}/' '${scratch}' '${CMAKE_SOURCE_DIR}/fuzz/corpus/${target}'")
  # One fuzzer at a time: the machine is shared.
  set_tests_properties(fuzz_smoke_${target} PROPERTIES LABELS fuzz RESOURCE_LOCK fuzzers TIMEOUT 120)
endforeach()
