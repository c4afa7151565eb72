# Texts with characters that have no Johab form must fail to compile.
add_test(NAME JohabRejectsUnsupportedCharacters
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/johab_reject.sh ${CMAKE_CXX_COMPILER} ${CMAKE_SOURCE_DIR})
