// Files dropped on the window, and pictures chosen with Ctrl+I, on the
// scripted desktop: a tile file loaded as 불러오기 loads it, a picture shown
// in the pick screen; of several files the first, the rest named on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devices/desktop.h"
#include "platform/devices/devices.h"
#include "state/state.h"
#include "state/work_file.h"
#include "support/chooser_script.h"
#include "support/harness.h"
#include "support/key_script.h"

namespace {

namespace fs = std::filesystem;
using namespace key_script;
using namespace chooser_script;
using namespace platform;
using Answer = Scripted::ChooserScript;

// A drop of a tile file loads it as 불러오기 would (by its signature, or its
// name when it is damaged); a drop of several takes the first and names the
// rest on stderr; a file that cannot be read shows the load's notice and
// is named on stderr.
TEST(Drop, ATileFileIsLoadedAndTheRestAreNamedAsLeft) {
    Folder folder;
    const std::string a = folder.at("x/Dropped One"), b = folder.at("x/two.til"), c = folder.at("x/three.png");
    harness::write_file(a, tile_file(4, 70));
    harness::write_file(b, tile_file(1, 1));
    Bytes damaged = tile_file(1, 1);
    damaged[40] = 0;
    const std::string bad = folder.at("y/BAD.TIL");
    harness::write_file(bad, damaged);
    Script s;
    s.then([&] { s.io.drop_now({a, b, c}); });
    s.rest();
    s.check([&] {
        EXPECT_EQ(state::work_file(), a);
        EXPECT_EQ(state::tile_count, 4);
        EXPECT_EQ(s.io.titles.back(), "Dropped One - tilesmith");
    });
    s.then([&] { s.io.drop_now({bad}); });
    s.rest();
    s.check([&] {
        EXPECT_TRUE(notice_shown(s.io));
        EXPECT_EQ(state::work_file(), a);
    });
    s.click(NOTICE_OK);
    s.rest();
    // Ctrl+Z takes the drop's load back: it was one step.
    s.press(SHORTCUT_UNDO);
    s.check([&] {
        EXPECT_EQ(state::work_file(), "");
        EXPECT_EQ(state::tile_count, 1);
    });
    const std::string err = run_capturing_stderr(s);
    EXPECT_NE(err.find("3 files were dropped; only " + a + " is opened, the rest were left: " + b + ", " + c),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(bad + ": damaged"), std::string::npos) << err;
    EXPECT_EQ(s.io.chooser_requests.size(), 0u);
}

// A picture made by ImageMagick: 64 x 48 of `ground`, with the 16 x 16
// square at (16, 0) in `square`.
std::string picture(const Folder& folder, const std::string& name, const char* format, const char* ground,
                    const char* square) {
    const std::string path = folder.at(name);
    const std::string command = std::string("convert -size 64x48 xc:'") + ground + "' -fill '" + square +
                                "' -draw 'rectangle 16,0 31,15' " + format + ":'" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

// The current tile is one colour all over, near (r, g, b).
void expect_tile_of(int r, int g, int b) {
    const uint8_t* t = state::TileBank[state::current_tile];
    EXPECT_TRUE(std::all_of(t, t + 256, [&](uint8_t v) { return v == t[0]; }));
    const state::Rgb c = state::Palette[t[0]];
    EXPECT_LE(std::abs(c.red - r) + std::abs(c.green - g) + std::abs(c.blue - b), 12)
        << int(c.red) << " " << int(c.green) << " " << int(c.blue);
}

// Ctrl+I: the picture chosen is shown in the pick screen, and a click takes
// its piece into the current tile; the next Ctrl+I opens in that picture's
// folder. A picture dropped on the window opens the pick screen the same
// way. A chosen picture that cannot be read shows the picture's notice.
TEST(Drop, APictureDroppedOrChosenWithCtrlIOpensThePickScreen) {
    Folder folder;
    const std::string chosen = picture(folder, "art/Sheet One.png", "PNG24", "#0000FF", "#FF0000");
    const std::string dropped = picture(folder, "drops/Level.PNG", "PNG8", "#00FF00", "#FF00FF");
    // Gone before it was read.
    const std::string not_a_picture = folder.at("art/gone.png");
    Script s;
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, chosen, 2});
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, not_a_picture, 2});
    press_and_wait(s, SHORTCUT_CTRL_I, 2);
    // The pick screen: the picture's blue ground where the editor had black.
    s.check([&] { EXPECT_EQ(s.io.dac_table[s.io.shown_frame[40 * 640 + 50]][2], 63); }, At{16, 0});
    s.click(At{16, 0});
    s.rest();
    s.check([] { expect_tile_of(255, 0, 0); });
    press_and_wait(s, SHORTCUT_CTRL_I, 2);
    s.check([&] { EXPECT_TRUE(notice_shown(s.io)); });
    s.click(NOTICE_OK);
    s.rest();
    s.then([&] { s.io.drop_now({dropped}); });
    s.rest(At{16, 0});
    s.click(At{16, 0});
    s.rest();
    s.check([] { expect_tile_of(255, 0, 255); });
    const std::string err = run_capturing_stderr(s);
    ASSERT_EQ(s.io.chooser_requests.size(), 2u);
    EXPECT_EQ(s.io.chooser_requests[1].folder, (folder.dir / "art").string());
    EXPECT_EQ(s.io.chooser_requests[0].filters[0].patterns[0], "*.png");
    EXPECT_NE(err.find(not_a_picture + ": the picture cannot be read"), std::string::npos) << err;
    EXPECT_TRUE(s.io.recent_files.empty()) << "a picture is no work";
}

}  // namespace
