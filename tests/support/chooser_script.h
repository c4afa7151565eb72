// The chooser's and the drops' tests (tests/chooser_test.cpp,
// tests/drop_test.cpp): a run of the editor on the scripted desktop, with a
// folder of its own and the files it reads.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/harness.h"
#include "support/key_script.h"

namespace chooser_script {

using namespace key_script;
namespace fs = std::filesystem;

// A folder of its own for each test (the current one too), and back.
struct Folder {
    fs::path old = fs::current_path();
    fs::path dir = fs::path(harness::temp_path("x")).parent_path();
    Folder() { fs::current_path(dir); }
    ~Folder() { fs::current_path(old); }
    std::string at(const std::string& name) const {
        fs::create_directories((dir / name).parent_path());
        return (dir / name).string();
    }
};

// A tile file of `count` tiles, every byte of tile n equal to fill + n.
inline Bytes tile_file(int count, uint8_t fill) {
    Bytes b(438 + 256 * static_cast<size_t>(count), 0);
    std::copy_n("Brickadoon 1.0 Files", 20, b.begin());
    b[40] = static_cast<uint8_t>(count);
    for (int n = 0; n < count; ++n) std::fill_n(b.begin() + 438 + 256 * n, 256, static_cast<uint8_t>(fill + n));
    return b;
}

inline std::string run_capturing_stderr(Script& s) {
    testing::internal::CaptureStderr();
    s.run();
    return testing::internal::GetCapturedStderr();
}

// A key pressed, and rest while a chooser answers at its polls-th poll: the
// editor's turns stand still for as long, and each takes a step.
inline void press_and_wait(Script& s, int key, int polls) {
    s.press(key);
    s.rest(REST, polls + 2);
}

inline size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace chooser_script
