# The include check (scripts/check_layers.py): every #include between the
# folders points down the layers. The second test runs the check against a
# small tree of its own, so that a check that lets an upward include through
# fails too.
find_program(PYTHON3 python3 REQUIRED)
add_test(NAME LayersPointDown COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/check_layers.py ${CMAKE_SOURCE_DIR})
add_test(NAME LayersCheckRefusesUpwardIncludes
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_layers_test.sh ${CMAKE_SOURCE_DIR}/scripts/check_layers.py)
set_tests_properties(LayersPointDown LayersCheckRefusesUpwardIncludes PROPERTIES LABELS structure)
