#include "colour/pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace colour {

using state::PALETTE_SIZE;
using state::Rgb;

namespace {

constexpr int END_OF_FILE = -1;
constexpr int PCX_HEADER_SIZE = 128;
constexpr int PCX_XMAX_OFFSET = 8;
constexpr int PCX_YMAX_OFFSET = 10;
constexpr int PALETTE_BYTES = PALETTE_SIZE * 3;
constexpr int BMP_HEADERS_SIZE = 14 + 40;
constexpr long BMP_PIXELS_OFFSET = BMP_HEADERS_SIZE + 4 * PALETTE_SIZE;  // 1078

uint8_t low_byte(int value) { return static_cast<uint8_t>(value & 0xFF); }

// A picture file read byte by byte, in the manner of getc: every read past
// the end (or after a read error) gives END_OF_FILE, as often as it is asked.
class PictureFile {
public:
    ~PictureFile() {
        if (file_) std::fclose(file_);
    }

    bool open(const char* name) {
        file_ = open_picture_file(name);
        if (!file_) return false;
        struct stat st {};
        if (::fstat(::fileno(file_), &st) == 0) size_ = static_cast<long>(st.st_size);
        return true;
    }

    int next() {
        if (index_ == length_ && !fill()) return END_OF_FILE;
        return buffer_[index_++];
    }

    // n bytes as n calls of next() would give them, the end as 0xFF.
    void read(uint8_t* into, size_t n) {
        while (n > 0) {
            if (index_ == length_ && !fill()) {
                std::memset(into, low_byte(END_OF_FILE), n);
                return;
            }
            const size_t part = std::min(n, length_ - index_);
            std::memcpy(into, buffer_ + index_, part);
            index_ += part;
            into += part;
            n -= part;
        }
    }

    // Offsets past the end are allowed; reading there gives END_OF_FILE.
    void seek(long offset) {
        std::clearerr(file_);
        std::fseek(file_, offset, SEEK_SET);
        index_ = length_ = 0;
        ended_ = false;
    }

    long size() const { return size_; }

private:
    bool fill() {
        if (ended_) return false;
        index_ = 0;
        length_ = std::fread(buffer_, 1, sizeof buffer_, file_);
        if (length_ == 0) ended_ = true;
        return length_ > 0;
    }

    std::FILE* file_ = nullptr;
    long size_ = 0;
    uint8_t buffer_[65536];
    size_t length_ = 0;
    size_t index_ = 0;
    bool ended_ = false;
};

void read_palette(PictureFile& in, Rgb* picture_palette, bool blue_first) {
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        Rgb& entry = picture_palette[i];
        if (blue_first) {
            entry.blue = low_byte(in.next());
            entry.green = low_byte(in.next());
            entry.red = low_byte(in.next());
            in.next();
        } else {
            entry.red = low_byte(in.next());
            entry.green = low_byte(in.next());
            entry.blue = low_byte(in.next());
        }
    }
}

// Writes count pixels of one value from (x, y) on along the buffer; those
// that would fall past its last byte are dropped.
inline void put_pixels(uint8_t* destination, int x, int y, int count, uint8_t value) {
    const int offset = y * PICTURE_WIDTH + x;
    const int room = PICTURE_SIZE - offset;
    if (room > 0) std::memset(destination + offset, value, static_cast<size_t>(std::min(count, room)));
}

}  // namespace

// O_NONBLOCK keeps the open itself from waiting for a FIFO's writer.
std::FILE* open_picture_file(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::FILE* file = nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(file = ::fdopen(fd, "rb"))) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

bool load_pcx(const char* name, Rgb* picture_palette, uint8_t* destination) {
    PictureFile in;
    if (!in.open(name)) return false;
    uint8_t header[PCX_HEADER_SIZE];
    for (uint8_t& b : header) b = low_byte(in.next());
    const int xmax = header[PCX_XMAX_OFFSET] | header[PCX_XMAX_OFFSET + 1] << 8;
    const int ymax = header[PCX_YMAX_OFFSET] | header[PCX_YMAX_OFFSET + 1] << 8;

    // The palette is the last 768 bytes. A file shorter than that has no such
    // position, and the palette is read on from the end of the header.
    const long size = in.size();
    if (size >= PALETTE_BYTES) in.seek(size - PALETTE_BYTES);
    read_palette(in, picture_palette, false);

    in.seek(PCX_HEADER_SIZE);
    const int last_column = std::min(xmax, PICTURE_WIDTH - 1);
    const int last_row = std::min(ymax, PICTURE_HEIGHT - 1);
    int x = 0, y = 0;
    // Every pass consumes at least one byte and the end of the file reads as
    // runs of 63, so the loop ends, after at most the file's length in passes
    // plus one row change per pass from there on.
    while (y <= last_row) {
        const int b = in.next();
        if ((b & 0xC0) == 0xC0) {  // END_OF_FILE too: a run of 63
            const int count = b & 0x3F;
            const uint8_t value = low_byte(in.next());
            put_pixels(destination, x, y, count, value);
            x += count;
        } else {
            put_pixels(destination, x++, y, 1, low_byte(b));
        }
        // Only after the whole run: a run past the row limit is written on
        // along the buffer, to be overwritten by the next row if there is one.
        if (x > last_column) {
            x = 0;
            ++y;
        }
    }
    return true;
}

bool load_bmp(const char* name, Rgb* picture_palette, uint8_t* destination) {
    PictureFile in;
    if (!in.open(name)) return false;
    for (int i = 0; i < BMP_HEADERS_SIZE; ++i) in.next();
    read_palette(in, picture_palette, true);

    in.seek(BMP_PIXELS_OFFSET);
    for (int y = PICTURE_HEIGHT - 1; y >= 0; --y) {
        in.read(destination + y * PICTURE_WIDTH, PICTURE_WIDTH);
    }
    return true;
}

}  // namespace colour
