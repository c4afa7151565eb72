#include "colour/gif_check.h"

#include <algorithm>
#include <cstring>

#include "colour/byte_reading.h"

namespace colour {

namespace {

constexpr int MAX_BITS = 12;
constexpr int TABLE = 1 << MAX_BITS;

// SDL2_image's reading of a GIF, step by step as IMG_gif.c takes it: the
// data blocks, the codes they hold (GetCode) and the growth of the code
// table (LWZReadByte), with the pixels counted rather than made.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : b_{data, size} {}

    size_t at() const { return at_; }
    void go_to(size_t at) { at_ = at; }
    bool read(size_t n, uint8_t* into = nullptr) {
        if (!b_.has(uint64_t(at_) + n)) return false;
        if (into) std::memcpy(into, b_.data + at_, n);
        at_ += n;
        return true;
    }
    // GetDataBlock: the count, -1 at the end of the file.
    int data_block(uint8_t* into) {
        uint8_t count = 0;
        if (!read(1, &count)) return -1;
        zero_block_ = count == 0;
        if (count != 0 && !read(count, into)) return -1;
        return count;
    }
    void first_block() {
        uint8_t scratch[256];
        data_block(scratch);
    }
    void skip_blocks() {
        uint8_t scratch[256];
        while (data_block(scratch) > 0) {
        }
    }

    // One image's data from its code size byte: true unless it would let
    // the decoder's table point forward, where a chain can loop.
    bool image_codes(uint8_t code_size_byte, uint64_t pixels_wanted) {
        if (code_size_byte > MAX_BITS) return true;  // the decoder refuses it at once
        set_size_ = code_size_byte;
        clear_ = 1 << set_size_;
        end_ = clear_ + 1;
        for (int i = 0; i < TABLE; ++i) length_[i] = 1;
        reset_table();
        curbit_ = lastbit_ = 0;
        done_ = false;
        last_byte_ = 0;
        uint64_t pixels = 0;
        // The first code, after a clear code or at the start, is a pixel
        // of its own; one beyond the table's end makes the next entry
        // point forward.
        int code;
        do code = next_code(); while (code == clear_);
        if (code < 0) return false;  // no pixels at all
        if (code >= max_code_) return false;
        old_ = code;
        ++pixels;
        while (pixels < pixels_wanted) {
            code = next_code();
            // Data that end before the picture's pixels: a file cut short,
            // which the reader would show with the rest of it colour 0.
            if (code < 0 || code == end_) return false;
            if (code == clear_) {
                reset_table();
                code = next_code();
                if (code < 0) return false;
                if (code >= max_code_) return false;
                old_ = code;
                ++pixels;
                continue;
            }
            if (code > max_code_) return false;
            pixels += code == max_code_ ? length_[old_] + 1 : length_[code];
            if (max_code_ < TABLE) {
                length_[max_code_] = length_[old_] + 1;
                ++max_code_;
                if (max_code_ >= max_size_ && max_size_ < TABLE) {
                    max_size_ *= 2;
                    ++code_size_;
                }
            }
            old_ = code;
        }
        return true;
    }

private:
    // The lengths of the codes below clear + 2 stay 1; those above are
    // written before they are read.
    void reset_table() {
        code_size_ = set_size_ + 1;
        max_size_ = 2 * clear_;
        max_code_ = clear_ + 2;
    }
    // GetCode, with its reading of the next block one bit early.
    int next_code() {
        if (curbit_ + code_size_ >= lastbit_) {
            if (done_) return -1;
            buf_[0] = buf_[last_byte_ >= 2 ? last_byte_ - 2 : 0];
            buf_[1] = buf_[last_byte_ >= 1 ? last_byte_ - 1 : 0];
            const int count = data_block(&buf_[2]);
            const int taken = count > 0 ? count : 0;
            if (count <= 0) done_ = true;
            last_byte_ = 2 + taken;
            curbit_ = (curbit_ - lastbit_) + 16;
            lastbit_ = (2 + taken) * 8;
        }
        // The bits from curbit on, lowest first: at most 13 from a bit
        // within a byte, in three bytes (the buffer has room past its 280).
        const size_t at = std::min<size_t>(size_t(curbit_) / 8, DATA);
        const uint32_t bits = buf_[at] | uint32_t(buf_[at + 1]) << 8 | uint32_t(buf_[at + 2]) << 16;
        const int code = int(bits >> (curbit_ % 8)) & ((1 << code_size_) - 1);
        curbit_ += code_size_;
        return code;
    }

    bytes::Bytes b_;
    size_t at_ = 0;
    bool zero_block_ = false;
    static constexpr size_t DATA = 280;  // the decoder's buffer
    uint8_t buf_[DATA + 3] = {};
    int curbit_ = 0, lastbit_ = 0, last_byte_ = 0;
    bool done_ = false;
    int set_size_ = 0, code_size_ = 0, clear_ = 0, end_ = 0, max_code_ = 0, max_size_ = 0, old_ = 0;
    uint32_t length_[TABLE] = {};
};

}  // namespace

bool gif_codes_safe(const uint8_t* data, size_t size, size_t largest_block) {
    Reader r(data, size);
    uint8_t head[13];
    if (!r.read(13, head)) return true;
    if (head[10] & 0x80) r.read(3u << ((head[10] & 7) + 1));
    for (uint8_t c = 0; r.read(1, &c);) {
        if (c == ';') return true;
        if (c == '!') {
            // As DoExtension: a graphic control extension's first block is
            // read whatever its count, even 0, and the blocks after it too.
            if (!r.read(1, &c)) return true;
            if (c == 0xF9) r.first_block();
            r.skip_blocks();
            continue;
        }
        if (c != ',') continue;
        uint8_t d[9];
        if (!r.read(9, d)) return true;
        if (d[8] & 0x80) r.read(3u << ((d[8] & 7) + 1));
        uint8_t code_size = 0;
        if (!r.read(1, &code_size)) return true;
        const uint64_t width = d[4] | d[5] << 8, height = d[6] | d[7] << 8;
        // The decoder gives an image up, and reads on after its code size,
        // when its code size is too large, when it has no pixels, or when
        // its surface is more than a decoder may take (with a margin for
        // SDL's alignment: near that bound, both ways are checked).
        if (code_size > MAX_BITS || width == 0 || height == 0) continue;
        const uint64_t surface = ((width + 3) & ~uint64_t(3)) * height;
        const size_t after_code_size = r.at();
        if (!r.image_codes(code_size, width * height)) return false;
        if (surface + 256 <= largest_block) return true;  // this image is the one decoded
        r.go_to(after_code_size);
    }
    return true;
}

}  // namespace colour
