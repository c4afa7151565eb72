# The pictures of every format that tests/picture_formats_test.cpp reads,
# made by the tools (ImageMagick, Pillow, netpbm) when the tests are built.
set(TEST_PICTURES_DIR ${CMAKE_BINARY_DIR}/test-pictures)
add_custom_command(OUTPUT ${TEST_PICTURES_DIR}/cases
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/pictures/make_pictures.sh ${TEST_PICTURES_DIR}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/make_pictures.sh ${CMAKE_CURRENT_SOURCE_DIR}/pictures/cases
  COMMENT "Making the test pictures with ImageMagick, Pillow and netpbm")
add_custom_target(test_pictures DEPENDS ${TEST_PICTURES_DIR}/cases)
add_dependencies(tilesmith_tests test_pictures)
