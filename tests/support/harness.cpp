#include "support/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/program/lifecycle.h"
#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/files/supplied_files.h"
#include "state/state.h"

namespace harness {

namespace {

void release_images() {
    delete[] state::FrameBuffer;
    state::FrameBuffer = nullptr;
    delete[] state::BackdropBuffer;
    state::BackdropBuffer = nullptr;
}

// Every folder below `dir` made writable again, so that an ordinary user can
// remove what a test made read-only.
void open_up(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (!e.is_symlink(ec) && e.is_directory(ec)) open_up(e.path());
}

// The two roots of the test run's files: made once, removed when the test
// binary exits. Kept in static storage that outlives every destructor, since
// the removal runs from an exit handler.
char private_root[64], open_root[64];

void remove_roots() {
    for (const char* root : {private_root, open_root}) {
        if (!root[0] || std::strcmp(root, "/tmp") == 0) continue;
        open_up(root);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
}

const char* root_of(char (&root)[64], const char* pattern, mode_t mode) {
    static bool removal_set = false;
    if (!removal_set) {
        removal_set = true;
        std::atexit(remove_roots);
    }
    if (!root[0]) {
        std::strcpy(root, pattern);
        if (mkdtemp(root)) chmod(root, mode);
        else std::strcpy(root, "/tmp");
    }
    return root;
}

const char* temp_root() { return root_of(private_root, "/tmp/tilesmith-test-XXXXXX", 0700); }
const char* open_temp_root() { return root_of(open_root, "/tmp/tilesmith-open-XXXXXX", 0777); }

}  // namespace

int run_program(platform::scripted::Scripted& io, const app::ProgramOptions& options) {
    platform::note_program_location();
    release_images();
    state::reset_state();
    platform::install(io.devices());
    try {
        return app::run_program(options);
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

std::string open_temp_path(const std::string& name) {
    static int counter = 0;
    std::string dir = std::string(open_temp_root()) + "/" + std::to_string(++counter);
    std::filesystem::create_directories(dir);
    chmod(dir.c_str(), 0777);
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
