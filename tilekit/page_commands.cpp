// tilekit's commands in the web page, built into the site only: the page
// (web/sheets.js) runs them on files of the editor's folder with the words
// of a command line, between two frames of the editor, and reads what they
// print through the page's own print hooks.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "state/map.h"
#include "state/map_file.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "state/work_file.h"
#include "tilekit/commands.h"

namespace {

std::vector<std::string> words_of(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += *p;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string current_path;

}  // namespace

extern "C" {

// One command: `words` are its arguments, one a line, as tilekit's command
// line takes them after the program's name. Returns its exit status; the
// messages go to stdout and stderr as tilekit prints them.
EMSCRIPTEN_KEEPALIVE int tilesmith_tilekit(const char* words) {
    const int status = tilekit::run_reporting(words_of(words));
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

// The editor's work as it stands, saved as the editor saves it into
// `folder` (outside the editor's own folder) under the work's file name, or
// "untitled.til" for a work without one. Returns the path written, "" when
// the write failed. The editor's work itself is not touched: the save
// rewrites part of the header of what it writes, so a copy is written. Its
// map goes beside it in its map file, unless it is the empty start map.
EMSCRIPTEN_KEEPALIVE const char* tilesmith_save_current_work(const char* folder) {
    ::mkdir(folder, 0755);
    std::string name = state::work_file().empty() ? std::string("untitled.til") : state::work_file_name();
    current_path = std::string(folder) + "/" + name;
    const auto copy = std::make_unique<state::Work>(state::work);
    if (state::write_tile_file(*copy, current_path.c_str()) != state::TileFileResult::Ok) current_path.clear();
    if (current_path.empty()) return current_path.c_str();
    const std::string map_path = state::map_file_path(current_path);
    if (state::map_is_start_map(state::work_map)) ::unlink(map_path.c_str());
    else if (!state::write_map_file(state::work_map, map_path).ok()) current_path.clear();
    return current_path.c_str();
}

// The name of the map file beside a work of this name (state/map_file.h).
EMSCRIPTEN_KEEPALIVE const char* tilesmith_map_file_name(const char* work) {
    static std::string name;
    name = state::map_file_path(work);
    return name.c_str();
}

}  // extern "C"
