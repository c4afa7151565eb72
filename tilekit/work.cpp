#include "tilekit/work.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/state.h"
#include "platform/files.h"
#include "tilekit/files.h"
#include "tilekit/refusal.h"

namespace tilekit {

namespace {

constexpr char SIGNATURE_TEXT[] = "Brickadoon 1.0 Files";
constexpr size_t MAX_WORK_BYTES = app::TILE_FILE_HEADER_SIZE + size_t(app::TILE_SIZE) * app::TILE_CAPACITY;

}  // namespace

void load_work(const std::string& path) {
    // A longer file is read as far as the work goes, as the editor reads it.
    std::vector<uint8_t> bytes = read_whole_file(path, MAX_WORK_BYTES + (64u << 20));
    if (bytes.size() < size_t(app::TILE_FILE_HEADER_SIZE))
        refuse(path + ": not a tile file: " + std::to_string(bytes.size()) + " bytes, shorter than the header");
    const unsigned count = bytes[40] | (bytes[41] << 8);
    if (count < 1 || count > unsigned(app::TILE_CAPACITY))
        refuse(path + ": not a tile file: it counts " + std::to_string(count) + " tiles (1 to 1000)");
    const size_t needed = app::TILE_FILE_HEADER_SIZE + size_t(app::TILE_SIZE) * count;
    if (bytes.size() < needed)
        refuse(path + ": the file ends before its " + std::to_string(count) + " tiles (" +
               std::to_string(bytes.size()) + " bytes of " + std::to_string(needed) + ")");
    std::memcpy(&app::TileFileHeader, bytes.data(), app::TILE_FILE_HEADER_SIZE);
    std::memcpy(colour::Palette, app::TileFileHeader.tile_colours, sizeof app::TileFileHeader.tile_colours);
    std::memcpy(app::TileBank, bytes.data() + app::TILE_FILE_HEADER_SIZE, size_t(app::TILE_SIZE) * count);
    app::current_tile = 0;
}

void save_work(const std::string& path) {
    std::memcpy(app::TileFileHeader.signature, SIGNATURE_TEXT, sizeof SIGNATURE_TEXT);
    std::memcpy(app::TileFileHeader.tile_colours, colour::Palette, sizeof app::TileFileHeader.tile_colours);
    std::vector<uint8_t> bytes(app::TILE_FILE_HEADER_SIZE + size_t(app::TILE_SIZE) * app::tile_count);
    std::memcpy(bytes.data(), &app::TileFileHeader, app::TILE_FILE_HEADER_SIZE);
    std::memcpy(bytes.data() + app::TILE_FILE_HEADER_SIZE, app::TileBank, size_t(app::TILE_SIZE) * app::tile_count);
    write_file_replacing(path, bytes);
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
