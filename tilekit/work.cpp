#include "tilekit/work.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/state.h"
#include "app/tile_file.h"
#include "platform/files.h"
#include "tilekit/files.h"
#include "tilekit/refusal.h"

namespace tilekit {

// The editor's own reading and writing of the tile file; tilekit only puts
// their results into words and refuses what the editor would half-read.
void load_work(const std::string& path) {
    switch (app::read_tile_file(path.c_str())) {
        case app::TileFileResult::Ok: return;
        case app::TileFileResult::CannotOpen: {
            const int reason = errno;
            struct stat st;
            if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) refuse(path + ": not a regular file");
            refuse(path + ": cannot open: " + std::strerror(reason));
        }
        case app::TileFileResult::BadCount:
            refuse(path + ": not a tile file: its tile count is not 1 to 1000");
        case app::TileFileResult::Short:
            refuse(path + ": the file ends before its " + std::to_string(app::tile_count) + " tiles");
        case app::TileFileResult::CannotWrite: break;
    }
    refuse(path + ": cannot read");
}

void save_work(const std::string& path) {
    platform::ReplaceResult result;
    if (app::write_tile_file(path.c_str(), result) != app::TileFileResult::Ok)
        refuse(failure_message(result, path));
}

std::string load_standard_palette(colour::Rgb* table) {
    const std::string path = platform::supplied_file("STAND.PAL");
    std::memset(table, 0, sizeof(colour::Rgb) * colour::PALETTE_SIZE);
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
