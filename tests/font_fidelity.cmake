# The fidelity test compares the composed syllables with the glyphs that the
# fonts were made from.
target_compile_definitions(tilesmith_tests PRIVATE TILESMITH_UNIFONT_HEX="${TILESMITH_UNIFONT_HEX}")
