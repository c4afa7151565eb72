/*
 * Finds supplied files by trying a fixed order of places. The executable's directory joins the
 * search only once note_program_location has stored it.
 */
#include "platform/files.h"

#include <unistd.h>

#include <climits>

#ifndef TILESMITH_DATA_DIR
#define TILESMITH_DATA_DIR "/usr/local/share/tilesmith"
#endif

namespace platform {

namespace {

std::string program_dir;

bool readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

}  // namespace

void note_program_location() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return;
    path[n] = 0;
    std::string p(path);
    auto slash = p.rfind('/');
    if (slash != std::string::npos) program_dir = p.substr(0, slash);
}

std::string supplied_file(const char* name) {
    if (readable(name)) return name;
    if (!program_dir.empty()) {
        std::string beside = program_dir + "/" + name;
        if (readable(beside)) return beside;
    }
    std::string installed = std::string(TILESMITH_DATA_DIR) + "/" + name;
    if (readable(installed)) return installed;
    // Nothing readable was found; the caller's own open then fails on the plain name.
    return name;
}

}  // namespace platform
