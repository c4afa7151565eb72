# HFONT.FNT and EFONT.FNT, made from GNU Unifont (Debian's unifont package)
# by make_fonts and placed beside the program.
set(TILESMITH_UNIFONT_HEX /usr/share/unifont/unifont.hex CACHE FILEPATH
    "GNU Unifont in .hex format, the source of the glyphs of HFONT.FNT and EFONT.FNT")
if(NOT EXISTS ${TILESMITH_UNIFONT_HEX})
  message(FATAL_ERROR "${TILESMITH_UNIFONT_HEX} not found: install Debian's unifont package")
endif()

# The generator composes syllables with the system's own text code, so that
# the glyphs are derived under exactly the rules that will draw them.
add_executable(make_fonts make_fonts.cpp ${CMAKE_SOURCE_DIR}/gfx/text.cpp
               ${CMAKE_SOURCE_DIR}/gfx/frame_changes.cpp)
target_include_directories(make_fonts PRIVATE ${CMAKE_SOURCE_DIR})

set(HFONT_FNT ${CMAKE_BINARY_DIR}/HFONT.FNT)
set(EFONT_FNT ${CMAKE_BINARY_DIR}/EFONT.FNT)
add_custom_command(OUTPUT ${HFONT_FNT} ${EFONT_FNT}
  COMMAND make_fonts ${TILESMITH_UNIFONT_HEX} ${HFONT_FNT} ${EFONT_FNT}
  DEPENDS make_fonts ${TILESMITH_UNIFONT_HEX}
  COMMENT "Making HFONT.FNT and EFONT.FNT from GNU Unifont")
list(APPEND FONT_OUTPUTS ${HFONT_FNT} ${EFONT_FNT})
