#include "app/program/lifecycle.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/commands/chooser.h"
#include "app/language/text_places.h"
#include "app/screens/editor.h"
#include "app/screens/map_screen.h"
#include "app/screens/picture_pick.h"
#include "app/commands/file_commands.h"
#include "app/recovery/recovery.h"
#include "app/program/title.h"
#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/language.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "platform/files/supplied_files.h"
#include "state/state.h"
#include "state/work_status.h"

namespace app {

using namespace state;

namespace {

constexpr int EXIT_QUIT = 0;
constexpr int EXIT_NO_MOUSE = 1;
constexpr int EXIT_NO_MEMORY = 2;

// The FrameBuffer first, then the BackdropBuffer; either may be missing.
void free_images() {
    delete[] FrameBuffer;
    FrameBuffer = nullptr;
    delete[] BackdropBuffer;
    BackdropBuffer = nullptr;
}

}  // namespace

int run_program(const ProgramOptions& options) {
    input::mouse_allocate_cursor_store();
    platform::set_last_step(nullptr);
    platform::set_pass_step(nullptr);
    reset_chooser();
    // The window opens with the title of the work it starts with.
    show_work_in_title(false, true);

    gfx::init_svga();

    if (!input::mouse_init()) {
        gfx::restore_text_mode();
        platform::console().write_text("\nMouse Driver Not Found!\n");
        platform::console().read_key();
        return EXIT_NO_MOUSE;
    }

    // Cleared: a PNG picture smaller than the screen leaves the backdrop
    // around it as it was, which for the first picture of a run is this.
    FrameBuffer = new (std::nothrow) uint8_t[gfx::SCREEN_SIZE]();
    BackdropBuffer = FrameBuffer ? new (std::nothrow) uint8_t[gfx::SCREEN_SIZE]() : nullptr;
    if (!BackdropBuffer) {
        free_images();
        gfx::restore_text_mode();
        platform::console().write_text("\nNot Enough Memory!\n");
        input::mouse_shutdown();
        return EXIT_NO_MEMORY;
    }

    colour::load_palette_file(platform::supplied_file("STAND.PAL").c_str(), state::Palette);
    colour::set_palette(state::Palette);

    gfx::load_fonts(platform::supplied_file("HFONT.FNT").c_str(),
                    platform::supplied_file("EFONT.FNT").c_str());
    // Now that the fonts draw, a translation that touches its box's border
    // keeps its original too.
    if (gfx::interface_translated()) keep_texts_in_boxes();

    tile_count = 1;
    std::memset(ClipboardTile, 0, sizeof ClipboardTile);
    start_map_screen();
    forget_grid_snap();  // the picture pick's snap lasts for a run
    state::note_work_saved();
    // The credits line takes a new colour from the generator at every turn.
    std::srand(platform::clock().random_seed());

    if (options.recovery_copies) {
        // The copy's schedule then runs at every pass of every loop.
        recovery::start();
        platform::set_last_step(recovery::finish);
        // A library may end the program itself: Xlib calls exit() when the
        // connection to the X server breaks (the server crashed or went with
        // the session before its SIGHUP came).
        static const bool at_exit = std::atexit(platform::run_last_step) == 0;
        (void)at_exit;
    }
    if (options.file) load_tile_file_at_start(options.file);

    while (running == 1) {
        editor_turn();
        keep_work_safe();
    }
    // Quit: the last copy, as on every other way out.
    platform::run_last_step();

    free_images();
    gfx::restore_text_mode();
    input::mouse_shutdown();
    return EXIT_QUIT;
}

void keep_work_safe() { show_work_in_title(state::work_modified()); }

}  // namespace app
