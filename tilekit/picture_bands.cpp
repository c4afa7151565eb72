#include "tilekit/picture_bands.h"

#include <cstring>
#include <memory>

#include "colour/pictures.h"
#include "tilekit/files.h"
#include "tilekit/png_sheet.h"
#include "tilekit/refusal.h"

namespace tilekit {

namespace {

// The largest picture file read: far beyond a PNG of 16384 x 16384 pixels
// of tiles.
constexpr size_t MAX_PICTURE_BYTES = size_t(256) << 20;

bool has_extension(const std::string& path, const char* extension) {
    const size_t n = std::strlen(extension);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

// As the picture import reads them: 640 x 480 indices and the file's 256
// colours, whatever the file's header says.
void read_screen_picture(const std::string& path, colour::PictureReader reader, const PictureStart& start,
                         const PictureBand& band) {
    PictureKind kind;
    kind.width = colour::PICTURE_WIDTH;
    kind.height = colour::PICTURE_HEIGHT;
    kind.indexed = true;
    kind.palette.resize(state::PALETTE_SIZE);
    kind.alpha.assign(state::PALETTE_SIZE, 255);
    const auto pixels = std::make_unique<uint8_t[]>(colour::PICTURE_SIZE);
    if (!reader(path.c_str(), kind.palette.data(), pixels.get())) refuse(path + ": cannot open it as a picture");
    start(kind);
    for (uint32_t b = 0; b < kind.height / BAND_ROWS; ++b)
        band(pixels.get() + size_t(b) * BAND_ROWS * colour::PICTURE_WIDTH, colour::PICTURE_WIDTH);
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
    if (has_extension(path, ".pcx")) return read_screen_picture(path, colour::load_pcx, start, band);
    if (has_extension(path, ".bmp")) return read_screen_picture(path, colour::load_bmp, start, band);
    refuse(path + ": not a PNG, PCX or BMP picture");
}

}  // namespace tilekit
