// libFuzzer target: the four palette file readers. The first input byte
// chooses the format; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tilekit/palette_files.h"
#include "tilekit/refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto format = static_cast<tilekit::PaletteFormat>(data[0] % 4);
    const std::vector<uint8_t> bytes(data + 1, data + size);
    try {
        const auto colours = tilekit::read_palette(format, bytes, "fuzz");
        // What was read writes out and reads back the same.
        if (!colours.empty() && colours.size() <= 256) {
            const auto again = tilekit::read_palette(
                format, tilekit::write_palette(format, colours.data(), int(colours.size()), "fuzz"), "fuzz");
            if (again.size() != colours.size()) __builtin_trap();
            for (size_t i = 0; i < colours.size(); ++i)
                if (again[i].red != colours[i].red || again[i].green != colours[i].green ||
                    again[i].blue != colours[i].blue)
                    __builtin_trap();
        }
    } catch (const tilekit::Refusal&) {
    }
    return 0;
}
