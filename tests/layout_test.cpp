// The layout tables of the editor screen and the menu: each text's place
// names the room it really has on the drawn screen. A text of another
// length or language drawn at the same place is held to that room, so the
// room must be the blank inside of the box the text stands in, no more.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/screens/editor.h"
#include "app/screens/editor_layout.h"
#include "app/screens/menu.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "platform/scripted/scripted.h"
#include "state/interface_colours.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using app::Box;
using app::TextPlace;
using platform::scripted::Scripted;

struct Placed {
    std::string what;
    TextPlace place;
    const char* text;     // drawn at the place on the screen; nullptr for a number's place
    bool bounded = true;  // a line runs along each side of the room
};

std::vector<Placed> editor_places() {
    using namespace app;
    std::vector<Placed> all;
    for (const Stroke& s : EDITOR_FRAME)
        if (s.kind == Stroke::TEXT) all.push_back({std::string(s.label->text), s.label->place, s.label->text});
    all.push_back({"the tool's name", MODE_PLACE, MODE_LABELS[state::draw_mode].text});
    all.push_back({"the credits line", CREDITS_LABEL.place, nullptr, false});
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 3; ++k)
            all.push_back({"component " + std::to_string(row) + "," + std::to_string(k),
                           COMPONENT_PLACES[row][k], nullptr});
    all.push_back({"the tile count", TILE_COUNT_PLACE, nullptr});
    all.push_back({"the current tile", CURRENT_TILE_PLACE, nullptr});
    return all;
}

std::vector<Placed> menu_places() {
    std::vector<Placed> all;
    for (int k = 0; k < 20; ++k) {
        const app::MenuCommand& c = app::MENU_COMMANDS[k];
        all.push_back({std::string("menu: ") + std::to_string(k), c.place, c.label});
    }
    return all;
}

// Every pixel of the room is the background or ink of the place's own text,
// and, where the room is bounded, the pixels just outside each side are the
// lines of its box.
void expect_room_is_the_blank_inside(const uint8_t* frame, const Placed& p) {
    std::vector<uint8_t> own(gfx::SCREEN_SIZE, 0);
    if (p.text) gfx::draw_text(p.place.left_of(p.text), p.place.y, p.text, 1, 0, own.data());
    const Box& r = p.place.room;
    int stray = 0;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            stray += !own[y * 640 + x] && frame[y * 640 + x] != state::BACKGROUND;
    EXPECT_EQ(stray, 0) << p.what << ": something else is drawn inside its room";
    if (!p.bounded) return;
    int open = 0;
    for (int x = r.x1; x <= r.x2; ++x)
        open += (frame[(r.y1 - 1) * 640 + x] != state::WHITE) + (frame[(r.y2 + 1) * 640 + x] != state::WHITE);
    for (int y = r.y1; y <= r.y2; ++y)
        open += (frame[y * 640 + r.x1 - 1] != state::WHITE) + (frame[y * 640 + r.x2 + 1] != state::WHITE);
    EXPECT_EQ(open, 0) << p.what << ": its room stops short of the box's lines";
}

// The text at its place stays inside the room, with the supplied fonts.
void expect_text_fits(const Placed& p) {
    if (!p.text) return;
    std::vector<uint8_t> own(gfx::SCREEN_SIZE, 0);
    gfx::draw_text(p.place.left_of(p.text), p.place.y, p.text, 1, 0, own.data());
    int outside = 0, ink = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            ink += own[y * 640 + x] != 0;
            outside += own[y * 640 + x] && !p.place.room.holds(x, y);
        }
    EXPECT_GT(ink, 0) << p.what;
    EXPECT_EQ(outside, 0) << p.what << ": ink outside its room";
}

TEST(LayoutTables, EveryEditorTextPlaceNamesTheBlankInsideOfItsBox) {
    Scripted io;
    harness::start_without_running(io);
    for (uint8_t mode = 0; mode < state::DRAW_MODE_COUNT; ++mode) {
        state::draw_mode = mode;
        app::draw_editor_frame();  // the lines and fixed texts, without the numbers
        for (const Placed& p : editor_places()) {
            expect_room_is_the_blank_inside(state::FrameBuffer, p);
            expect_text_fits(p);
        }
    }
}

TEST(LayoutTables, EveryMenuLabelPlaceNamesTheBlankInsideOfItsButton) {
    Scripted io;
    harness::start_without_running(io);
    std::vector<uint8_t> frame(gfx::SCREEN_SIZE, state::BACKGROUND);
    app::draw_menu_panel(frame.data());
    for (const Placed& p : menu_places()) {
        expect_room_is_the_blank_inside(frame.data(), p);
        expect_text_fits(p);
        // The room lies inside the button's hit box.
        const Box& r = p.place.room;
        bool inside = false;
        for (const app::MenuCommand& c : app::MENU_COMMANDS)
            inside |= c.label == p.text && r.x1 >= c.x1 && r.x2 <= c.x2 && r.y1 >= c.y1 && r.y2 <= c.y2;
        EXPECT_TRUE(inside) << p.what;
    }
}

}  // namespace
