# The catalogues of po/ against the program's texts and boxes, and the same
# check shown to catch each kind of fault planted in a copy of po/.
add_executable(catalogue_check ${CMAKE_CURRENT_SOURCE_DIR}/catalogue_check.cpp)
# Every text of every file of the system, linked or not by the check itself.
target_link_libraries(catalogue_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tilesmith_core>")
set_target_properties(catalogue_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(tilesmith_tests catalogue_check catalogues)
add_test(NAME Catalogues COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/catalogue_check.sh
         ${CMAKE_SOURCE_DIR}/po ${CMAKE_BINARY_DIR})
add_test(NAME CataloguePlantedFaults COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/catalogue_planted.sh
         ${CMAKE_SOURCE_DIR}/po ${CMAKE_BINARY_DIR})
set_tests_properties(Catalogues CataloguePlantedFaults PROPERTIES LABELS unit)
# The README and the user guide name every command, tool, notice and question
# by its English label, with the Korean in brackets.
add_test(NAME DocsNameTheEnglishLabels COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/docs_labels.py
         ${CMAKE_SOURCE_DIR})
set_tests_properties(DocsNameTheEnglishLabels PROPERTIES LABELS unit)
