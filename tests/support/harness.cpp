#include "support/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/lifecycle.h"
#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/files.h"
#include "state/state.h"

namespace harness {

namespace {

void release_images() {
    delete[] state::FrameBuffer;
    state::FrameBuffer = nullptr;
    delete[] state::BackdropBuffer;
    state::BackdropBuffer = nullptr;
}

// Made once, removed when the test binary exits. Kept in static storage that
// outlives every destructor, since the removal runs from an exit handler.
const char* temp_root() {
    static char root[64] = {};
    if (!root[0]) {
        std::strcpy(root, "/tmp/tilesmith-test-XXXXXX");
        if (!mkdtemp(root)) std::strcpy(root, "/tmp");
        std::atexit([] {
            std::error_code ec;
            if (std::strcmp(root, "/tmp") != 0) std::filesystem::remove_all(root, ec);
        });
    }
    return root;
}

}  // namespace

int run_program(platform::scripted::Scripted& io) {
    platform::note_program_location();
    release_images();
    state::reset_state();
    platform::install(io.devices());
    try {
        return app::run_program();
    } catch (const platform::scripted::ProgramEnded& end) {
        return end.status;
    }
}

void start_without_running(platform::scripted::Scripted& io) {
    platform::note_program_location();
    release_images();
    state::reset_state();
    platform::install(io.devices());
    input::mouse_allocate_cursor_store();
    gfx::init_svga();
    input::mouse_init();
    state::FrameBuffer = new uint8_t[gfx::SCREEN_SIZE]();
    state::BackdropBuffer = new uint8_t[gfx::SCREEN_SIZE]();
    colour::load_palette_file(platform::supplied_file("STAND.PAL").c_str(), state::Palette);
    colour::set_palette(state::Palette);
    gfx::load_fonts(platform::supplied_file("HFONT.FNT").c_str(),
                    platform::supplied_file("EFONT.FNT").c_str());
    state::tile_count = 1;
}

std::string temp_path(const std::string& name) {
    static int counter = 0;
    std::string dir = std::string(temp_root()) + "/" + std::to_string(++counter);
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace harness
