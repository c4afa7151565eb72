#include "state/tile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/files/read_fully.h"
#include "platform/files/supplied_files.h"
#include "state/map_file.h"

namespace state {

// The record is written and read as it lies in memory.
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(TileFileHeaderRecord, tile_count) == SIGNATURE_SIZE);
static_assert(offsetof(TileFileHeaderRecord, tile_colours) == SIGNATURE_SIZE + 2);

namespace {

constexpr const char (&SIGNATURE_TEXT)[21] = platform::TILE_FILE_SIGNATURE;  // with its zero byte: bytes 0 to 20

}  // namespace

TileFileResult read_tile_file(Work& w, const char* name) {
    // O_NONBLOCK: a FIFO given as a name must not hang the editor in open.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return TileFileResult::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return TileFileResult::CannotOpen;
    }

    // What a short file lacks keeps the record's previous content, so the
    // scratch copy starts as the record.
    TileFileHeaderRecord scratch = w.header;
    const size_t header_got = platform::read_fully(fd, &scratch, TILE_FILE_HEADER_SIZE);
    if (scratch.tile_count == 0 || scratch.tile_count > TILE_CAPACITY) {
        ::close(fd);
        return TileFileResult::BadCount;
    }

    w.header = scratch;
    std::memcpy(w.palette, w.header.tile_colours, sizeof w.header.tile_colours);
    const size_t tiles_size = static_cast<size_t>(w.header.tile_count) * TILE_SIZE;
    const size_t tiles_got =
        header_got < TILE_FILE_HEADER_SIZE ? 0 : platform::read_fully(fd, w.tiles, tiles_size);
    ::close(fd);
    return header_got == TILE_FILE_HEADER_SIZE && tiles_got == tiles_size ? TileFileResult::Ok
                                                                          : TileFileResult::Short;
}

TileFileResult write_tile_file(Work& w, const char* name) {
    platform::ReplaceResult detail;
    return write_tile_file(w, name, detail);
}

namespace {

TileFileResult result_of(const platform::ReplaceResult& detail) {
    switch (detail.failed) {
        case platform::ReplaceStep::Done: return TileFileResult::Ok;
        case platform::ReplaceStep::Target:
        case platform::ReplaceStep::Create: return TileFileResult::CannotOpen;
        default: return TileFileResult::CannotWrite;
    }
}

// The record as the file holds it: the signature and the colours rewritten.
TileFileHeaderRecord header_to_write(const Work& w) {
    TileFileHeaderRecord header = w.header;
    std::memcpy(header.signature, SIGNATURE_TEXT, sizeof SIGNATURE_TEXT);
    std::memcpy(header.tile_colours, w.palette, sizeof header.tile_colours);
    return header;
}

std::vector<platform::FilePart> parts_of(const Work& w, const TileFileHeaderRecord& header) {
    return {{&header, TILE_FILE_HEADER_SIZE}, {w.tiles, static_cast<size_t>(w.header.tile_count) * TILE_SIZE}};
}

TileFileResult write_with(Work& w, const char* name, platform::ReplaceResult& detail, bool new_file_only) {
    // The record takes the signature and the colours once the file holds them.
    const TileFileHeaderRecord header = header_to_write(w);
    const std::vector<platform::FilePart> parts = parts_of(w, header);
    detail = new_file_only ? platform::create_file(name, parts) : platform::replace_file(name, parts);
    if (detail.ok()) w.header = header;
    return result_of(detail);
}

}  // namespace

TileFileResult write_tile_file(Work& w, const char* name, platform::ReplaceResult& detail) {
    return write_with(w, name, detail, false);
}

TileFileResult write_new_tile_file(Work& w, const char* name, platform::ReplaceResult& detail) {
    return write_with(w, name, detail, true);
}

TileFileResult write_tile_and_map_files(Work& w, const char* name, const TileMap& m, const std::string& map_path,
                                        platform::ReplaceResult& detail) {
    const TileFileHeaderRecord header = header_to_write(w);
    const std::vector<uint8_t> map_bytes = map_file_bytes(m);
    detail = platform::replace_files({{name, parts_of(w, header)}, {map_path, {{map_bytes.data(), map_bytes.size()}}}});
    // The tile file in place and the map's rename failed: the record is the
    // file's all the same.
    if (detail.ok() || !detail.replaced.empty()) w.header = header;
    return result_of(detail);
}

std::vector<uint8_t> tile_file_bytes(const Work& w) {
    const TileFileHeaderRecord header = header_to_write(w);
    std::vector<uint8_t> bytes(TILE_FILE_HEADER_SIZE + static_cast<size_t>(w.header.tile_count) * TILE_SIZE);
    std::memcpy(bytes.data(), &header, TILE_FILE_HEADER_SIZE);
    std::memcpy(bytes.data() + TILE_FILE_HEADER_SIZE, w.tiles, bytes.size() - TILE_FILE_HEADER_SIZE);
    return bytes;
}

}  // namespace state
