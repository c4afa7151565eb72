#include "state/tile_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace state {

// The record is written and read as it lies in memory.
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(TileFileHeaderRecord, tile_count) == SIGNATURE_SIZE);
static_assert(offsetof(TileFileHeaderRecord, tile_colours) == SIGNATURE_SIZE + 2);

namespace {

constexpr char SIGNATURE_TEXT[] = "Brickadoon 1.0 Files";  // with its zero byte: bytes 0 to 20
static_assert(sizeof SIGNATURE_TEXT == 21);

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

bool write_fully(int fd, const void* from, size_t n) {
    const auto* p = static_cast<const uint8_t*>(from);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// A file size limit makes the kernel send SIGXFSZ, whose default action ends
// the program mid-save; while a save runs, the write fails instead.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved_ = sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (saved_) sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
    bool saved_ = false;
};

// Creates a new, empty file in the directory of target, with a name that no
// other file has; the usual 0666 less the umask applies. -1 when it cannot.
int create_beside(const std::string& target, std::string& temp) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base =
        (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 32);
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir + "." + base + "." + std::to_string(getpid()) + "-" + std::to_string(++serial) +
               ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The directory entry of a rename reaches the disk only when the directory
// itself is flushed. Nothing is lost if that fails: the file is in place.
void flush_directory_of(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : target.substr(0, slash);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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
    // A name that is a symbolic link saves into the file it points to and
    // keeps the link.
    std::string target = name;
    struct stat st {};
    if (::lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(name, nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool replacing = ::stat(target.c_str(), &st) == 0;
    if (replacing ? !S_ISREG(st.st_mode) : errno != ENOENT) return TileFileResult::CannotOpen;
    // The rename would replace a file that the user may not write to; such a
    // file stays as it is, as it would for a plain open for writing.
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return TileFileResult::CannotOpen;

    FileSizeSignalIgnored file_size_signal;
    std::string temp;
    const int fd = create_beside(target, temp);
    if (fd < 0) return TileFileResult::CannotOpen;

    std::memcpy(w.header.signature, SIGNATURE_TEXT, sizeof SIGNATURE_TEXT);
    std::memcpy(w.header.tile_colours, w.palette, sizeof w.header.tile_colours);

    if (replacing) {
        // Owner first: a change of owner may clear set-id bits that the mode
        // then puts back. Both are kept where the system allows it: an
        // ordinary user cannot give a file away, and a file system without
        // Unix modes (FAT) refuses fchmod but gives every file the same mode.
        if ((st.st_uid != geteuid() || st.st_gid != getegid()) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0) {
        }
    }
    bool ok = write_fully(fd, &w.header, TILE_FILE_HEADER_SIZE) &&
         write_fully(fd, w.tiles, static_cast<size_t>(w.header.tile_count) * TILE_SIZE) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return TileFileResult::CannotWrite;
    }
    flush_directory_of(target);
    return TileFileResult::Ok;
}

}  // namespace state
