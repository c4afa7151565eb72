# The tool of the PNG picture test of the real program
# (tests/e2e/suite_import_png.sh): it makes the pictures and checks the
# screen and the saved tile files.
add_executable(png_pictures ${CMAKE_CURRENT_SOURCE_DIR}/e2e/png_pictures.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/support/picture_files.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/png_files.cpp)
target_include_directories(png_pictures PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
target_link_libraries(png_pictures PRIVATE PNG::PNG)
set_target_properties(png_pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e)
