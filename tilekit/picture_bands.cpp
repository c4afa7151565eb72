#include "tilekit/picture_bands.h"

#include <cstring>
#include <memory>
#include <string>

#include "colour/picture.h"
#include "colour/picture_formats.h"
#include "tilekit/files.h"
#include "tilekit/picture_sheet.h"
#include "tilekit/png_sheet.h"
#include "tilekit/refusal.h"

namespace tilekit {

namespace {

// The largest picture file read: far beyond a PNG of 16384 x 16384 pixels
// of tiles.
constexpr size_t MAX_PICTURE_BYTES = size_t(256) << 20;

// Every other format through the editor's picture reader, whole: its
// header's size refused before any pixel is decoded, as the pick refuses it.
void read_whole_picture_in_bands(const std::string& path, const std::vector<uint8_t>& bytes,
                                 const PictureStart& start, const PictureBand& band) {
    const auto picture = read_whole_picture(path, bytes.data(), bytes.size(), [](uint32_t, uint32_t) {});
    PictureKind kind;
    kind.width = uint32_t(picture->width);
    kind.height = uint32_t(picture->height);
    kind.indexed = picture->indexed;
    if (kind.indexed) {
        kind.palette.assign(picture->palette, picture->palette + picture->palette_size);
        kind.alpha.resize(kind.palette.size());
        for (size_t i = 0; i < kind.alpha.size(); ++i) kind.alpha[i] = picture->clear_entry[i] ? 0 : 255;
    }
    start(kind);
    const size_t row_bytes = size_t(kind.width) * kind.pixel_bytes();
    for (uint32_t b = 0; b < kind.height / BAND_ROWS; ++b)
        band(picture->pixels.get() + size_t(b) * BAND_ROWS * row_bytes, row_bytes);
}

}  // namespace

void read_picture_bands(const std::string& path, const PictureStart& start, const PictureBand& band) {
    const std::vector<uint8_t> bytes = read_whole_file(path, MAX_PICTURE_BYTES);
    static constexpr uint8_t PNG_SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) {
        decode_png_bands(bytes.data(), bytes.size(), path, BAND_ROWS,
                         [&](const Sheet& sheet) {
                             PictureKind kind;
                             kind.width = sheet.width;
                             kind.height = sheet.height;
                             kind.indexed = sheet.indexed;
                             kind.palette = sheet.plte;
                             kind.alpha = sheet.plte_alpha;
                             start(kind);
                         },
                         band);
        return;
    }
    read_whole_picture_in_bands(path, bytes, start, band);
}

}  // namespace tilekit
