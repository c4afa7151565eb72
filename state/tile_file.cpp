#include "state/tile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/files/supplied_files.h"

namespace state {

// The record is written and read as it lies in memory.
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(TileFileHeaderRecord, tile_count) == SIGNATURE_SIZE);
static_assert(offsetof(TileFileHeaderRecord, tile_colours) == SIGNATURE_SIZE + 2);

namespace {

constexpr const char (&SIGNATURE_TEXT)[21] = platform::TILE_FILE_SIGNATURE;  // with its zero byte: bytes 0 to 20

// Reads until n bytes are in or the file ends; a read error counts as the end.
size_t read_fully(int fd, void* into, size_t n) {
    auto* p = static_cast<uint8_t*>(into);
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, p + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    return got;
}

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
    const size_t header_got = read_fully(fd, &scratch, TILE_FILE_HEADER_SIZE);
    if (scratch.tile_count == 0 || scratch.tile_count > TILE_CAPACITY) {
        ::close(fd);
        return TileFileResult::BadCount;
    }

    w.header = scratch;
    std::memcpy(w.palette, w.header.tile_colours, sizeof w.header.tile_colours);
    const size_t tiles_size = static_cast<size_t>(w.header.tile_count) * TILE_SIZE;
    const size_t tiles_got =
        header_got < TILE_FILE_HEADER_SIZE ? 0 : read_fully(fd, w.tiles, tiles_size);
    ::close(fd);
    return header_got == TILE_FILE_HEADER_SIZE && tiles_got == tiles_size ? TileFileResult::Ok
                                                                          : TileFileResult::Short;
}

TileFileResult write_tile_file(Work& w, const char* name) {
    platform::ReplaceResult detail;
    return write_tile_file(w, name, detail);
}

namespace {

TileFileResult write_with(Work& w, const char* name, platform::ReplaceResult& detail, bool new_file_only) {
    // The record takes the signature and the colours once the file holds them.
    TileFileHeaderRecord header = w.header;
    std::memcpy(header.signature, SIGNATURE_TEXT, sizeof SIGNATURE_TEXT);
    std::memcpy(header.tile_colours, w.palette, sizeof header.tile_colours);
    const std::vector<platform::FilePart> parts = {
        {&header, TILE_FILE_HEADER_SIZE}, {w.tiles, static_cast<size_t>(w.header.tile_count) * TILE_SIZE}};
    detail = new_file_only ? platform::create_file(name, parts) : platform::replace_file(name, parts);
    switch (detail.failed) {
        case platform::ReplaceStep::Done:
            w.header = header;
            return TileFileResult::Ok;
        case platform::ReplaceStep::Target:
        case platform::ReplaceStep::Create: return TileFileResult::CannotOpen;
        default: return TileFileResult::CannotWrite;
    }
}

}  // namespace

TileFileResult write_tile_file(Work& w, const char* name, platform::ReplaceResult& detail) {
    return write_with(w, name, detail, false);
}

TileFileResult write_new_tile_file(Work& w, const char* name, platform::ReplaceResult& detail) {
    return write_with(w, name, detail, true);
}

std::vector<uint8_t> tile_file_bytes(const Work& w) {
    TileFileHeaderRecord header = w.header;
    std::memcpy(header.signature, SIGNATURE_TEXT, sizeof SIGNATURE_TEXT);
    std::memcpy(header.tile_colours, w.palette, sizeof header.tile_colours);
    std::vector<uint8_t> bytes(TILE_FILE_HEADER_SIZE + static_cast<size_t>(w.header.tile_count) * TILE_SIZE);
    std::memcpy(bytes.data(), &header, TILE_FILE_HEADER_SIZE);
    std::memcpy(bytes.data() + TILE_FILE_HEADER_SIZE, w.tiles, bytes.size() - TILE_FILE_HEADER_SIZE);
    return bytes;
}

}  // namespace state
