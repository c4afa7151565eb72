// Where every text of every screen is drawn, and the box it must stay in.
// A translation is drawn by the same call at the same anchor as its
// original, so only its length can move its last column: these places let
// a check prove, for any catalogue, that every text stays inside the inner
// edges of its box (the tests for each catalogue shipped, the start-up for a
// catalogue found on the machine).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/screens/layout.h"
#include "gfx/language.h"

namespace app {

// A text at one of its places; the room of the place is the box whose inner
// edges its columns must keep within.
struct PlacedText {
    gfx::Text text;
    TextPlace place;
    const char* box;  // the box, for messages
};

// Every place of every screen; a text shown in several places has several.
std::vector<PlacedText> text_places();

// The columns a text takes at its place, as drawn now (in 64 bits: the sums
// of no text's length wrap round).
struct Columns {
    int64_t first, last;
};
Columns columns_at(const PlacedText& p);

// The pixels a text sets, as the fonts loaded draw it: the smallest box
// round them, from the text's top-left corner; `any` is false for a text
// that sets none (blank, or no fonts loaded yet).
struct Ink {
    bool any = false;
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Ink ink_of(const char* text);

// One line for every place whose text, as drawn now, leaves its box, and
// for every text that has no place; empty when all is well. Each line
// names the msgid and the box. A translation must also leave at least one
// pixel of the box's inside blank round its pixels, on every side (judged
// once fonts are loaded); an original stands as it always has.
std::vector<std::string> text_place_faults();

// Puts back the original of every text that leaves its box, telling them
// in one line on stderr; used after a catalogue is put in use, and again
// once the fonts are loaded.
void keep_texts_in_boxes();

}  // namespace app
