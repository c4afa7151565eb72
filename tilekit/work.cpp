#include "tilekit/work.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/supplied_files.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "tilekit/files.h"
#include "tilekit/refusal.h"

namespace tilekit {

// The editor's own reading and writing of the tile file; tilekit only puts
// their results into words and refuses what the editor would half-read.
void load_work(state::Work& w, const std::string& path) {
    switch (state::read_tile_file(w, path.c_str())) {
        case state::TileFileResult::Ok: return;
        case state::TileFileResult::CannotOpen: {
            const int reason = errno;
            struct stat st;
            if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) refuse(path + ": not a regular file");
            refuse(path + ": cannot open: " + std::strerror(reason));
        }
        case state::TileFileResult::BadCount:
            refuse(path + ": not a tile file: its tile count is not 1 to 1000");
        case state::TileFileResult::Short:
            refuse(path + ": the file ends before its " + std::to_string(w.header.tile_count) + " tiles");
        case state::TileFileResult::CannotWrite: break;
    }
    refuse(path + ": cannot read");
}

void save_work(state::Work& w, const std::string& path) {
    platform::ReplaceResult result;
    if (state::write_tile_file(w, path.c_str(), result) != state::TileFileResult::Ok)
        refuse(failure_message(result, path));
}

std::string load_standard_palette(state::Rgb* table) {
    const std::string path = platform::supplied_file("STAND.PAL");
    std::memset(table, 0, sizeof(state::Rgb) * state::PALETTE_SIZE);
    if (path.empty()) {  // the lookup has said where it searched
        std::fprintf(stderr, "tilekit: warning: the standard colours are black\n");
        return path;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = read_whole_file(path, 1u << 20);
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "tilekit: warning: %s; the standard colours are black\n", refusal.what());
        return path;
    }
    const size_t size = bytes.size() < 768 ? bytes.size() : 768;
    if (size < 768)
        std::fprintf(stderr, "tilekit: warning: %s holds %zu of 768 bytes; the entries it lacks are black\n",
                     path.c_str(), bytes.size());
    if (size > 0) std::memcpy(table, bytes.data(), size);
    return path;
}

}  // namespace tilekit
