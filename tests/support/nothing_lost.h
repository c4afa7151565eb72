// What the tests of lost work share (tests/nothing_lost*_test.cpp): a fresh
// current directory and recovery folder, tile files of one tile, and the
// menu's buttons on the scripted binding.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/recovery/recovery.h"
#include "input/mouse.h"
#include "platform/files/replace_file.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "state/work_file.h"
#include "state/work_status.h"
#include "support/harness.h"

namespace nothing_lost {

using platform::scripted::Scripted;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
constexpr uint8_t L = input::LEFT_BUTTON, R = input::RIGHT_BUTTON;
constexpr int TURNS_PER_SECOND = 60;

struct At {
    int16_t x, y;
};
constexpr At CANVAS{150, 90};  // cell (4, 2)
constexpr At AWAY{300, 400};
constexpr At HELP{500, 250}, QUIT{600, 250}, NEW_WORK{600, 276}, SAVE{500, 300}, LOAD{600, 300};
constexpr At YES{500, 353}, NO{590, 353}, NOTICE_OK{534, 360};
// The yes/no box confines the pointer to y 313 to 355 (in driver units).
inline const std::string YES_NO_RANGE = "mouse.vertical_range " + std::to_string(313 * 8) + " " + std::to_string(355 * 8);

// A fresh current directory and recovery folder for each test.
struct Places {
    fs::path dir = fs::path(harness::temp_path("nothing-lost")).parent_path() / "work";
    std::string state_home = (dir.parent_path() / "state").string();
    std::string folder = state_home + "/tilesmith/recovery";
    fs::path cwd = fs::current_path();
    std::string saved_state;
    bool had_state;
    Places() {
        fs::create_directories(dir);
        fs::current_path(dir);
        const char* s = std::getenv("XDG_STATE_HOME");
        had_state = s != nullptr;
        if (s) saved_state = s;
        setenv("XDG_STATE_HOME", state_home.c_str(), 1);
    }
    ~Places() {
        fs::current_path(cwd);
        if (had_state) setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
        else unsetenv("XDG_STATE_HOME");
    }
    std::vector<std::string> copies() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (app::recovery::is_copy_name(e.path().filename())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A tile file of one tile whose pixels all have colour `fill`.
inline void one_tile_file(const std::string& path, uint8_t fill) {
    state::Work w{};
    w.header.tile_count = 1;
    std::memset(w.tiles[0], fill, state::TILE_SIZE);
    ASSERT_EQ(state::write_tile_file(w, path.c_str()), state::TileFileResult::Ok);
}

// The bytes a save of the editor's work gives.
inline Bytes work_bytes() {
    const std::string path = harness::temp_path("EXPECTED.TIL");
    state::Work w = state::work;
    EXPECT_EQ(state::write_tile_file(w, path.c_str()), state::TileFileResult::Ok);
    return harness::read_file(path);
}

inline void tap(Scripted& io, At a, uint8_t button = L) {
    io.step(a.x, a.y, 0, 3);
    io.step(a.x, a.y, button);
    io.step(AWAY.x, AWAY.y, 0, 3);
}
inline void paint(Scripted& io) {
    io.step(CANVAS.x, CANVAS.y, R, 2);
    io.step(AWAY.x, AWAY.y, 0, 2);
}
inline void quit(Scripted& io) {
    io.step(QUIT.x, QUIT.y, 0, 3);
    io.step(QUIT.x, QUIT.y, L);
}
inline std::string run(Scripted& io, const char* file = nullptr) {
    testing::internal::CaptureStderr();
    harness::run_program(io, app::ProgramOptions{file, true});
    return testing::internal::GetCapturedStderr();
}

inline std::string kept_line(const std::string& path) {
    return std::string(program_invocation_short_name) + ": unsaved work kept in " + path +
           "; open it with: tilesmith " + path + "\n";
}

}  // namespace nothing_lost
