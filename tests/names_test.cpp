// Names as the disk holds them: a name typed in capitals stands for the one
// file of its folder that matches it without regard to case, in loads,
// pictures and saves; several such files are refused with a notice. And a
// save never writes over the palette or a font the editor uses.
#include "platform/files/names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/file_commands.h"
#include "app/commands/import.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/files/supplied_files.h"
#include "platform/scripted/scripted.h"
#include "state/interface_colours.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "state/work_file.h"
#include "support/harness.h"
#include "support/picture_files.h"

namespace {

namespace fs = std::filesystem;
using platform::NameFound;
using platform::scripted::Scripted;
using Bytes = std::vector<uint8_t>;

TEST(Names, MatchingWithoutRegardToAsciiCase) {
    const std::vector<std::string> entries = {"work.til", "Work.TIL", "WORKS.TIL", "wörk.til", "W\xC3\x96RK.TIL",
                                              "level1.pcx"};
    EXPECT_EQ(platform::names_matching("WORK.TIL", entries), (std::vector<std::string>{"work.til", "Work.TIL"}));
    EXPECT_EQ(platform::names_matching("LEVEL1.PCX", entries), std::vector<std::string>{"level1.pcx"});
    // Only ASCII letters fold: the bytes of other characters must be equal.
    EXPECT_EQ(platform::names_matching("W\xC3\xB6RK.TIL", entries), std::vector<std::string>{"wörk.til"});
    EXPECT_TRUE(platform::names_matching("WORK", entries).empty());
}

struct InFolder : ::testing::Test {
    fs::path cwd = fs::current_path();
    fs::path dir = fs::path(harness::temp_path("x")).parent_path();
    void SetUp() override { fs::current_path(dir); }
    void TearDown() override { fs::current_path(cwd); }
};

TEST_F(InFolder, FindNameTakesTheNameAsTypedFirstThenTheOneMatch) {
    for (const char* f : {"work.til", "Level1.Pcx", "a.til", "A.til", "EXACT.TIL", "exact.til"})
        harness::write_file(f, {1});
    fs::create_directory("sub");
    harness::write_file("sub/Work.til", {1});
    struct Case {
        const char* typed;
        NameFound found;
        const char* path;
    };
    const Case cases[] = {
        {"WORK.TIL", NameFound::Matched, "work.til"},
        {"LEVEL1.PCX", NameFound::Matched, "Level1.Pcx"},
        {"A.TIL", NameFound::Several, "A.TIL"},
        {"EXACT.TIL", NameFound::AsTyped, "EXACT.TIL"},  // exact.til matches too, but the name is there
        {"NONE.TIL", NameFound::Missing, "NONE.TIL"},
        {"sub/WORK.TIL", NameFound::Matched, "sub/Work.til"},
        {"SUB/WORK.TIL", NameFound::Missing, "SUB/WORK.TIL"},  // the folders are taken as typed
        {"NOFOLDER/A.TIL", NameFound::Missing, "NOFOLDER/A.TIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const platform::FoundName f = platform::find_name(c.typed);
        EXPECT_EQ(f.found, c.found);
        EXPECT_EQ(f.path, c.path);
    }
}

// A tile file of one tile whose pixels are all `value`.
Bytes tile_file(uint8_t value) {
    state::Work w{};
    w.header.tile_count = 1;
    std::memset(w.tiles[0], value, state::TILE_SIZE);
    const std::string path = harness::temp_path("MADE.TIL");
    EXPECT_EQ(state::write_tile_file(w, path.c_str()), state::TileFileResult::Ok);
    return harness::read_file(path);
}

struct FileCommands : InFolder {
    Scripted io;
    void SetUp() override {
        harness::start_without_running(io);  // the supplied files from the build folder
        InFolder::SetUp();
    }
    void click_to_close_notice() {
        io.step(500, 340);
        io.step(500, 340, input::LEFT_BUTTON);
        io.step(500, 340);
    }
    // The notice's first line on the frame last shown is `line` (the box is
    // white, its text in the background colour).
    bool notice_says(const char* line) const {
        std::vector<uint8_t> expected(640 * 480, state::WHITE);
        gfx::draw_text(464, 317, line, state::BACKGROUND, 0, expected.data());
        for (int y = 317; y < 333; ++y)
            for (int x = 464; x < 632; ++x)
                if (io.shown_frame[y * 640 + x] != expected[y * 640 + x]) return false;
        return true;
    }
};

TEST_F(FileCommands, ALowerCaseTileFileIsLoadedAndSavedOverKeepingItsName) {
    harness::write_file("work.til", tile_file(9));
    io.keys("work.til\r");  // the box turns it into WORK.TIL
    app::load_tile_file();
    EXPECT_EQ(state::TileBank[0][0], 9);
    EXPECT_EQ(state::work_file(), "work.til");

    state::TileBank[0][0] = 10;
    io.keys("work.til\r");
    app::save_tile_file();
    EXPECT_EQ(harness::read_file("work.til")[438], 10);
    EXPECT_FALSE(fs::exists("WORK.TIL"));
    EXPECT_EQ(state::work_file(), "work.til");

    io.keys("new.til\r");  // nothing matches: a new file, in capitals
    app::save_tile_file();
    EXPECT_TRUE(fs::exists("NEW.TIL"));
    EXPECT_EQ(state::work_file(), "NEW.TIL");
    EXPECT_NE(io.shown_frame[313 * 640 + 460], state::WHITE);  // no notice was shown
}

TEST_F(FileCommands, MixedCasePicturesAreImported) {
    Bytes palette = picture_files::test_palette();
    const Bytes pixels(16 * 16, 7);  // index 7 is (7, 248, 7 ^ 0x5A)
    harness::write_file("Level1.Pcx", picture_files::pcx_image(16, 16, pixels, palette));
    harness::write_file("Sheet.bMp", picture_files::bmp_file(palette, Bytes(640 * 480, 7)));
    for (const char* typed : {"level1.pcx\r", "sheet.bmp\r"}) {
        SCOPED_TRACE(typed);
        std::memset(state::TileBank[0], 0, state::TILE_SIZE);
        io.keys(typed);
        io.step(0, 0);
        io.step(0, 0, input::LEFT_BUTTON);
        io.step(0, 0);
        if (typed[0] == 'l') app::import_pcx();
        else app::import_bmp();
        const state::Rgb& got = state::Palette[state::TileBank[0][0]];
        EXPECT_EQ(got.red, 7);
        EXPECT_EQ(got.green, 248);
        EXPECT_EQ(state::TileBank[0][255], state::TileBank[0][0]);
    }
}

TEST_F(FileCommands, NamesThatDifferOnlyInCaseAreRefusedWithANotice) {
    harness::write_file("pair.til", tile_file(1));
    harness::write_file("Pair.til", tile_file(2));
    harness::write_file("pic.pcx", {1});
    harness::write_file("PIC.pcx", {1});
    const Bytes before(std::begin(state::TileBank[0]), std::end(state::TileBank[0]));
    for (int command = 0; command < 3; ++command) {
        SCOPED_TRACE(command);
        io.keys(command == 2 ? "pic.pcx\r" : "pair.til\r");
        click_to_close_notice();
        if (command == 0) app::load_tile_file();
        if (command == 1) app::save_tile_file();
        if (command == 2) app::import_pcx();
        EXPECT_TRUE(notice_says("같은이름이 여럿입니다"_johab));
        EXPECT_EQ(Bytes(std::begin(state::TileBank[0]), std::end(state::TileBank[0])), before);
    }
    EXPECT_EQ(harness::read_file("pair.til"), tile_file(1));
    EXPECT_EQ(harness::read_file("Pair.til"), tile_file(2));
    EXPECT_FALSE(fs::exists("PAIR.TIL"));
}

// The palette and fonts the editor loaded: typed as a name, or reached
// through a link, a save refuses them with its failure notice. (Copies in
// the test's folder, found there first as the editor finds them, so that a
// save that fails to refuse harms nothing else.)
TEST_F(FileCommands, ASaveNeverWritesOverThePaletteOrAFontInUse) {
    const std::string build = TILESMITH_BUILD_DIR;
    for (const char* name : {"STAND.PAL", "HFONT.FNT"}) {
        fs::copy_file(build + "/" + name, name);
        ASSERT_EQ(platform::supplied_file(name), name);  // as start-up and new work find it: this copy
    }
    const Bytes palette = harness::read_file("STAND.PAL");
    const Bytes font = harness::read_file("HFONT.FNT");
    fs::create_symlink("HFONT.FNT", "x.fnt");
    for (const char* typed : {"stand.pal\r", "x.fnt\r"}) {
        SCOPED_TRACE(typed);
        io.keys(typed);
        click_to_close_notice();
        app::save_tile_file();
        EXPECT_TRUE(notice_says("저장하지 못했습니다."_johab));
    }
    EXPECT_EQ(harness::read_file("STAND.PAL"), palette);
    EXPECT_EQ(harness::read_file("HFONT.FNT"), font);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 3);  // no temporary file left
    EXPECT_EQ(state::work_file(), "");
}

}  // namespace
