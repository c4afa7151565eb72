#include "state/map_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/files/read_fully.h"

namespace state {

static_assert(std::endian::native == std::endian::little);

std::string map_file_path(const std::string& work_path) {
    const size_t slash = work_path.rfind('/');
    const size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = work_path.substr(name_at);
    bool small = false;
    for (char c : name) small |= c >= 'a' && c <= 'z';
    const char* extension = small ? ".map" : ".MAP";
    const size_t dot = name.rfind('.');
    // A name that is all extension (".til") or ends in a dot keeps it whole.
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return work_path + extension;
    std::string own = name.substr(dot + 1);
    for (char& c : own) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (own == "map") return work_path + extension;
    return work_path.substr(0, name_at + dot) + extension;
}

namespace {

uint16_t little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

MapFileResult read_into(TileMap& m, int fd, int bank_count, int& dropped) {
    uint8_t header[MAP_FILE_HEADER_SIZE];
    if (platform::read_fully(fd, header, sizeof header) != sizeof header) return MapFileResult::Damaged;
    if (std::memcmp(header, MAP_FILE_SIGNATURE, sizeof MAP_FILE_SIGNATURE) != 0 ||
        little16(header + 16) != MAP_FILE_VERSION || little16(header + 22) != 0)
        return MapFileResult::Damaged;
    const int width = little16(header + 18), height = little16(header + 20);
    if (width < 1 || width > MAP_SIDE_LIMIT || height < 1 || height > MAP_SIDE_LIMIT) return MapFileResult::Damaged;

    m.width = static_cast<uint16_t>(width);
    m.height = static_cast<uint16_t>(height);
    for (int row = 0; row < height; ++row) {
        MapCell* cells = &m.cells[row * MAP_SIDE_LIMIT];
        const size_t size = static_cast<size_t>(width) * sizeof(MapCell);
        if (platform::read_fully(fd, cells, size) != size) return MapFileResult::Damaged;
        for (int column = 0; column < width; ++column)
            if ((cells[column] & 0x1FFF) > TILE_CAPACITY) return MapFileResult::Damaged;
    }
    uint8_t beyond;
    if (platform::read_fully(fd, &beyond, 1) != 0) return MapFileResult::Damaged;
    dropped = map_drop_tiles_from(m, bank_count);
    return MapFileResult::Ok;
}

}  // namespace

MapFileResult read_map_file(TileMap& m, const char* path, int bank_count, int& dropped) {
    reset_map(m);
    dropped = 0;
    // O_NONBLOCK: a FIFO of that name must not hang the editor in open.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? MapFileResult::Missing : MapFileResult::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return MapFileResult::CannotOpen;
    }
    const MapFileResult result = read_into(m, fd, bank_count, dropped);
    ::close(fd);
    if (result != MapFileResult::Ok) reset_map(m);
    return result;
}

std::vector<uint8_t> map_file_bytes(const TileMap& m) {
    std::vector<uint8_t> bytes(MAP_FILE_HEADER_SIZE + static_cast<size_t>(m.width) * m.height * sizeof(MapCell));
    std::memcpy(bytes.data(), MAP_FILE_SIGNATURE, sizeof MAP_FILE_SIGNATURE);
    const uint16_t numbers[4] = {MAP_FILE_VERSION, m.width, m.height, 0};
    std::memcpy(bytes.data() + 16, numbers, sizeof numbers);
    uint8_t* at = bytes.data() + MAP_FILE_HEADER_SIZE;
    for (int row = 0; row < m.height; ++row) {
        const size_t size = static_cast<size_t>(m.width) * sizeof(MapCell);
        std::memcpy(at, &m.cells[row * MAP_SIDE_LIMIT], size);
        at += size;
    }
    return bytes;
}

bool map_file_needed(const TileMap& m, const std::string& map_path) {
    if (!map_is_start_map(m)) return true;
    struct stat st {};
    return ::stat(map_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

platform::ReplaceResult write_map_file(const TileMap& m, const std::string& path) {
    const std::vector<uint8_t> bytes = map_file_bytes(m);
    return platform::replace_file(path, {{bytes.data(), bytes.size()}});
}

}  // namespace state
