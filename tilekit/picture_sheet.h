// Sheets in every picture format the editor reads but PNG (BMP, PCX, GIF,
// IFF, TGA, QOI, PNM, WebP, JPEG, TIFF), through the editor's own reader
// (colour/picture.h), as the Sheet that import takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tilekit/png_sheet.h"

namespace tilekit {

// bytes: the file's content, whose header gives the size that `check` sees
// before any pixel is decoded. Refuses (with `path` in the message) what the
// reader cannot take.
Sheet read_picture_sheet(const std::string& path, const uint8_t* bytes, size_t size, const SizeCheck& check);

}  // namespace tilekit
