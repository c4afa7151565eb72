// The desktop side of the browser tests: a list of the user's actions run on
// the editor over the scripted binding, as the desktop program would run
// them, so that the browser's files and screens can be compared with the
// desktop's for the same actions.
//
//   web_replay WORK_DIR FRAME_DIR < actions
//
// Runs in WORK_DIR, where the editor saves and loads. The actions, one a line
// (the browser tests read the same lines, see tests/web/lib.mjs):
//   point X Y                     the pointer on screen pixel (X, Y)
//   press X Y [left|right]        a click there, held for a few frames
//   tap X Y [left|right]          a click there, released before the next frame
//   drag X1 Y1 X2 Y2 [left|right] pressed on the first point, released on the second
//   keys TEXT                     typed, byte by byte, when a field asks for them
//   key Enter|Escape|Backspace    the same
//   key Control+z|Control+y|Control+Shift+Z
//                                 the undo or redo key, pressed now
//   key h|Shift+R|ArrowLeft|t|Control+s|m|Shift+ArrowLeft|...
//                                 a key of the editor or map screen, pressed now
//   early TEXT                    typed now, byte by byte, whether a field is open or not
//   early-key Enter|Escape|Backspace
//   frame NAME [plain]            the screen shown now, written as FRAME_DIR/NAME.png
//   open PATH...                  the files copied into WORK_DIR under their names in
//                                 capitals (absolute paths)
//   drop PATH...                  the same, and then dropped on the window, by
//                                 those names, as one drop
//   reload                        the program ended and started again in WORK_DIR
//   expect GOLDEN [plain]         (checked by the browser tests only)
//   download NAME                 (the browser's copy; the file is in WORK_DIR here)
// Blank lines and lines starting with # are skipped. Exits 2 on a line it
// does not know.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "support/harness.h"
#include "support/image.h"

namespace {

namespace fs = std::filesystem;
using platform::scripted::Scripted;

// Frames a pointer rests, a button is held, and a screen is left to settle
// before it is captured. A press is seen in one frame, as a tap is: the
// scripted keys are there at once, so a command that asks for a name runs
// to its end within that frame, and a button still held after it would
// choose the command again. A drag holds the button while it moves.
constexpr int REST = 2, PRESS = 1, HOLD = 3, SETTLE = 3;

uint8_t button_of(const std::string& word) {
    return word == "right" ? input::RIGHT_BUTTON : input::LEFT_BUTTON;
}

int key_code(const std::string& name) {
    if (name == "Enter") return platform::KEY_ENTER;
    if (name == "Escape") return platform::KEY_ESC;
    if (name == "Backspace") return platform::KEY_BACKSPACE;
    return -1;
}

int shortcut_code(const std::string& name) {
    using namespace platform;
    if (name == "Control+z") return SHORTCUT_UNDO;
    if (name == "Control+y" || name == "Control+Shift+Z") return SHORTCUT_REDO;
    static const std::pair<const char*, int> keys[] = {
        {"Control+s", SHORTCUT_CTRL_S}, {"Control+o", SHORTCUT_CTRL_O}, {"Control+n", SHORTCUT_CTRL_N},
        {"Control+i", SHORTCUT_CTRL_I}, {"Control+Shift+S", SHORTCUT_CTRL_SHIFT_S},
        {"Control+c", SHORTCUT_CTRL_C}, {"Control+v", SHORTCUT_CTRL_V}, {"b", SHORTCUT_B},
        {"f", SHORTCUT_F},              {"Shift+F", SHORTCUT_SHIFT_F},  {"h", SHORTCUT_H},
        {"r", SHORTCUT_R},              {"Shift+R", SHORTCUT_SHIFT_R},  {"t", SHORTCUT_T},
        {"v", SHORTCUT_V},              {"x", SHORTCUT_X},              {"F1", SHORTCUT_F1},
        {"ArrowUp", SHORTCUT_UP},       {"ArrowDown", SHORTCUT_DOWN},   {"ArrowLeft", SHORTCUT_LEFT},
        {"ArrowRight", SHORTCUT_RIGHT}, {"PageUp", SHORTCUT_PAGE_UP},   {"PageDown", SHORTCUT_PAGE_DOWN},
        {"Insert", SHORTCUT_INSERT},    {"Delete", SHORTCUT_DELETE},   {"m", SHORTCUT_M},
        {"p", SHORTCUT_P},              {"s", SHORTCUT_S},              {"Shift+ArrowUp", SHORTCUT_SHIFT_UP},
        {"a", SHORTCUT_A},              {"Shift+A", SHORTCUT_SHIFT_A},              {"g", SHORTCUT_G},              {"k", SHORTCUT_K},
        {"Shift+ArrowDown", SHORTCUT_SHIFT_DOWN}, {"Shift+ArrowLeft", SHORTCUT_SHIFT_LEFT},
        {"Shift+ArrowRight", SHORTCUT_SHIFT_RIGHT},
    };
    for (const auto& [key, code] : keys)
        if (name == key) return code;
    return SHORTCUT_NONE;
}

// One run of the program, from start-up to the end of its actions.
struct Session {
    Scripted io;
    int16_t x = 320, y = 240;  // where the pointer is

    void rest(int frames) { io.step(x, y, 0, frames); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_replay WORK_DIR FRAME_DIR < actions\n");
        return 2;
    }
    const fs::path frames = fs::absolute(argv[2]);
    fs::create_directories(argv[1]);
    fs::create_directories(frames);
    fs::current_path(argv[1]);

    std::vector<Session*> sessions{new Session};
    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        std::istringstream in(line);
        std::string what;
        if (!(in >> what) || what[0] == '#') continue;
        Session& s = *sessions.back();
        int x1, y1, x2, y2;
        std::string word;
        if (what == "point" && in >> x1 >> y1) {
            s.x = static_cast<int16_t>(x1), s.y = static_cast<int16_t>(y1);
            s.rest(REST);
        } else if ((what == "press" || what == "tap") && in >> x1 >> y1) {
            in >> word;
            s.x = static_cast<int16_t>(x1), s.y = static_cast<int16_t>(y1);
            s.rest(REST);
            s.io.step(s.x, s.y, button_of(word), PRESS);
            s.rest(HOLD);
        } else if (what == "drag" && in >> x1 >> y1 >> x2 >> y2) {
            in >> word;
            const uint8_t b = button_of(word);
            s.x = static_cast<int16_t>(x1), s.y = static_cast<int16_t>(y1);
            s.rest(REST);
            s.io.step(s.x, s.y, b, PRESS);
            s.x = static_cast<int16_t>(x2), s.y = static_cast<int16_t>(y2);
            s.io.step(s.x, s.y, b, HOLD);
            s.rest(HOLD);
        } else if (what == "keys" && in >> word) {
            s.io.keys(word);
        } else if (what == "key" && in >> word && shortcut_code(word) != platform::SHORTCUT_NONE) {
            // Pressed now, and acted on at the start of the editor's next turn.
            Scripted* io = &s.io;
            const int code = shortcut_code(word);
            s.io.then([io, code] { io->press_now(code); });
            s.rest(REST);
        } else if (what == "key" && key_code(word) >= 0) {  // the word read just above
            s.io.key(key_code(word));
        } else if (what == "early" && in >> word) {
            Scripted* io = &s.io;
            s.io.then([io, word] { io->type_now(word); });
            s.rest(REST);
        } else if (what == "early-key" && in >> word && key_code(word) >= 0) {
            Scripted* io = &s.io;
            const std::string typed(1, static_cast<char>(key_code(word)));
            s.io.then([io, typed] { io->type_now(typed); });
            s.rest(REST);
        } else if (what == "frame" && in >> word) {
            s.rest(SETTLE);
            Scripted* io = &s.io;
            const std::string path = (frames / (word + ".png")).string();
            s.io.then([io, path] {
                image::Indexed shot{640, 480, io->shown_frame, image::palette_from_dac(io->dac_table)};
                if (!image::write_png(path, shot)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
            });
            s.rest(1);
        } else if (what == "open" || what == "drop") {
            std::vector<std::string> paths;
            while (in >> word) paths.push_back(word);
            Scripted* io = &s.io;
            const bool drop = what == "drop";
            s.io.then([paths, io, drop] {
                std::vector<std::string> names;
                for (const std::string& p : paths) {
                    std::string name = fs::path(p).filename().string();
                    std::transform(name.begin(), name.end(), name.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                    fs::copy_file(p, name, fs::copy_options::overwrite_existing);
                    names.push_back(name);
                }
                if (drop) io->drop_now(names);
            });
            s.rest(drop ? REST : 1);
        } else if (what == "reload") {
            sessions.push_back(new Session);
        } else if (what == "expect" || what == "download") {
        } else {
            std::fprintf(stderr, "line %d: cannot replay \"%s\"\n", number, line.c_str());
            return 2;
        }
    }
    // Each session ends when its steps run out, as when the window is
    // closed. Running out of keys first means that the editor asked for a
    // key that the actions do not type.
    for (Session* s : sessions) {
        s->rest(SETTLE);
        bool keys_ran_out = false;
        s->io.key_generator = [&keys_ran_out](int&) {
            keys_ran_out = true;
            return false;
        };
        harness::run_program(s->io);
        if (keys_ran_out) {
            std::fprintf(stderr, "the editor waits for a key that the actions do not type\n");
            return 1;
        }
    }
    return 0;
}
