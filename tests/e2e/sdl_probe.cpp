// Drives the SDL2 binding's devices directly, for the window tests: the
// waits that the plain editor turn never reaches (a key read, a pause, a
// wait for a button), with what they deliver printed on stdout.
//
//   sdl_probe keys N     read N keys, one code per line
//   sdl_probe read-key   wait for keys for ever
//   sdl_probe pause      pause 650 ms for ever
//   sdl_probe buttons    poll the mouse without showing frames (a wait for
//                        a button) and print "buttons x y" at each change
//   sdl_probe turns      editor-like turns for ever: a full frame composed
//                        with a 16-row band that changes colour every turn
//                        (like the credits line), the cursor, present, retrace
//   sdl_probe nested     the same turns without the retrace wait, as the
//                        editor's nested loops (menu, drags) run
//   sdl_probe frames     show the frames of test_frames.h over STAND.PAL,
//                        printing "frame K" once each is shown, a key apart
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "platform/sdl/sdl_binding.h"
#include "test_frames.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sdl_probe keys N | read-key | pause | buttons\n");
        return 2;
    }
    platform::sdl::install_sdl_binding();
    gfx::init_svga();
    input::mouse_allocate_cursor_store();
    input::mouse_init();
    static uint8_t frame[640 * 480];
    gfx::present_frame(frame);
    std::printf("ready\n");
    std::fflush(stdout);

    if (std::strcmp(argv[1], "keys") == 0 && argc > 2) {
        for (int n = std::atoi(argv[2]); n > 0; --n) {
            std::printf("%d\n", platform::console().read_key());
            std::fflush(stdout);
        }
    } else if (std::strcmp(argv[1], "read-key") == 0) {
        for (;;) platform::console().read_key();
    } else if (std::strcmp(argv[1], "pause") == 0) {
        for (;;) platform::clock().pause_ms(650);
    } else if (std::strcmp(argv[1], "turns") == 0 || std::strcmp(argv[1], "nested") == 0) {
        const bool retrace = std::strcmp(argv[1], "turns") == 0;
        colour::load_palette_file("STAND.PAL", state::Palette);
        colour::set_palette(state::Palette);
        static uint8_t background[640 * 480];
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) background[y * 640 + x] = test_frames::pixel(0, x, y);
        for (unsigned turn = 0;; ++turn) {
            gfx::copy_frame(background, frame);
            std::memset(frame + 440 * 640, static_cast<int>(turn & 0xFF), 16 * 640);
            input::draw_mouse_cursor(frame);
            gfx::present_frame(frame);
            if (retrace) gfx::wait_vertical_retrace();
        }
    } else if (std::strcmp(argv[1], "frames") == 0) {
        colour::load_palette_file("STAND.PAL", state::Palette);
        colour::set_palette(state::Palette);
        for (int k = 0; k < test_frames::COUNT; ++k) {
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) frame[y * 640 + x] = test_frames::pixel(k, x, y);
            if (k == 2) {
                platform::dac().write_index(0);
                for (uint8_t v : test_frames::FRAME2_ENTRY0) platform::dac().write_data(v);
            }
            gfx::present_frame(frame);
            std::printf("frame %d\n", k);
            std::fflush(stdout);
            platform::console().read_key();
        }
    } else if (std::strcmp(argv[1], "buttons") == 0) {
        uint16_t last_b = 0xFFFF, last_x = 0, last_y = 0;
        for (;;) {
            uint16_t b, x, y;
            platform::mouse().query(b, x, y);
            if (b != last_b || x != last_x || y != last_y) {
                std::printf("%u %u %u\n", b, x, y);
                std::fflush(stdout);
                last_b = b, last_x = x, last_y = y;
            }
        }
    }
    platform::end_program(0);
}
