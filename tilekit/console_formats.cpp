#include "tilekit/console_formats.h"

#include "colour/palette.h"

namespace tilekit {

namespace {

// 0 to 255 to the nearest of the levels 0 to `top`, and back.
inline int reduced(int v, int top) { return (v * top + 127) / 255; }
inline uint8_t spread5(int v) { return uint8_t(v << 3 | v >> 2); }
inline uint8_t spread3(int v) { return uint8_t(v << 5 | v << 2 | v >> 1); }
inline uint8_t spread2(int v) { return uint8_t(v * 85); }

// Brightness by the Rec. 601 weights, 0 to 255.
inline int brightness(const state::Rgb& c) { return (299 * c.red + 587 * c.green + 114 * c.blue + 500) / 1000; }

uint16_t nearest_nes(const state::Rgb& colour) {
    int best = 0x0F, best_distance = 1 << 30;
    for (int i = 0; i < 64; ++i) {
        if (!nes_colour_offered(i)) continue;
        const int d = colour::colour_distance(colour, NES_MASTER_PALETTE[i]);
        if (d < best_distance) best = i, best_distance = d;
    }
    return uint16_t(best);
}

}  // namespace

// The NES palette of The Almighty Guru's "NES Palette" page, the table many
// emulators and tools ship (docs/USER-GUIDE.md lists it whole).
const state::Rgb NES_MASTER_PALETTE[64] = {
    {0x7C, 0x7C, 0x7C}, {0x00, 0x00, 0xFC}, {0x00, 0x00, 0xBC}, {0x44, 0x28, 0xBC}, {0x94, 0x00, 0x84},
    {0xA8, 0x00, 0x20}, {0xA8, 0x10, 0x00}, {0x88, 0x14, 0x00}, {0x50, 0x30, 0x00}, {0x00, 0x78, 0x00},
    {0x00, 0x68, 0x00}, {0x00, 0x58, 0x00}, {0x00, 0x40, 0x58}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00}, {0xBC, 0xBC, 0xBC}, {0x00, 0x78, 0xF8}, {0x00, 0x58, 0xF8}, {0x68, 0x44, 0xFC},
    {0xD8, 0x00, 0xCC}, {0xE4, 0x00, 0x58}, {0xF8, 0x38, 0x00}, {0xE4, 0x5C, 0x10}, {0xAC, 0x7C, 0x00},
    {0x00, 0xB8, 0x00}, {0x00, 0xA8, 0x00}, {0x00, 0xA8, 0x44}, {0x00, 0x88, 0x88}, {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0xF8, 0xF8, 0xF8}, {0x3C, 0xBC, 0xFC}, {0x68, 0x88, 0xFC},
    {0x98, 0x78, 0xF8}, {0xF8, 0x78, 0xF8}, {0xF8, 0x58, 0x98}, {0xF8, 0x78, 0x58}, {0xFC, 0xA0, 0x44},
    {0xF8, 0xB8, 0x00}, {0xB8, 0xF8, 0x18}, {0x58, 0xD8, 0x54}, {0x58, 0xF8, 0x98}, {0x00, 0xE8, 0xD8},
    {0x78, 0x78, 0x78}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0xFC, 0xFC, 0xFC}, {0xA4, 0xE4, 0xFC},
    {0xB8, 0xB8, 0xF8}, {0xD8, 0xB8, 0xF8}, {0xF8, 0xB8, 0xF8}, {0xF8, 0xA4, 0xC0}, {0xF0, 0xD0, 0xB0},
    {0xFC, 0xE0, 0xA8}, {0xF8, 0xD8, 0x78}, {0xD8, 0xF8, 0x78}, {0xB8, 0xF8, 0xB8}, {0xB8, 0xF8, 0xD8},
    {0x00, 0xFC, 0xFC}, {0xF8, 0xD8, 0xF8}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00},
};

// $0F is the black; $0D, darker than black on a real console, upsets some
// televisions, and the other blacks repeat $0F.
bool nes_colour_offered(int index) {
    const int column = index & 0x0F;
    if (column >= 0x0E) return index == 0x0F;
    return index != 0x0D && index != 0x1D;
}

const ConsoleFormat* console_format(const std::string& name) {
    for (const ConsoleFormat& f : CONSOLE_FORMATS)
        if (name == f.name) return &f;
    return nullptr;
}

std::string console_format_names() {
    std::string out;
    for (const ConsoleFormat& f : CONSOLE_FORMATS) out += (out.empty() ? "" : ", ") + std::string(f.name);
    return out;
}

uint16_t to_console(const ConsoleFormat& f, const state::Rgb& c) {
    switch (f.console) {
        case Console::Nes: return nearest_nes(c);
        case Console::Gb: return uint16_t(3 - reduced(brightness(c), 3));
        case Console::Gbc:
        case Console::Snes:
        case Console::Gba:
            return uint16_t(reduced(c.red, 31) | reduced(c.green, 31) << 5 | reduced(c.blue, 31) << 10);
        case Console::Pce: return uint16_t(reduced(c.blue, 7) | reduced(c.red, 7) << 3 | reduced(c.green, 7) << 6);
        case Console::Sms: return uint16_t(reduced(c.red, 3) | reduced(c.green, 3) << 2 | reduced(c.blue, 3) << 4);
        case Console::Md: return uint16_t(reduced(c.red, 7) << 1 | reduced(c.green, 7) << 5 | reduced(c.blue, 7) << 9);
    }
    return 0;
}

state::Rgb from_console(const ConsoleFormat& f, uint16_t v) {
    switch (f.console) {
        case Console::Nes: return NES_MASTER_PALETTE[v & 0x3F];
        case Console::Gb: {
            const uint8_t grey = uint8_t(255 - (v & 3) * 85);
            return {grey, grey, grey};
        }
        case Console::Gbc:
        case Console::Snes:
        case Console::Gba: return {spread5(v & 31), spread5(v >> 5 & 31), spread5(v >> 10 & 31)};
        case Console::Pce: return {spread3(v >> 3 & 7), spread3(v >> 6 & 7), spread3(v & 7)};
        case Console::Sms: return {spread2(v & 3), spread2(v >> 2 & 3), spread2(v >> 4 & 3)};
        case Console::Md: return {spread3(v >> 1 & 7), spread3(v >> 5 & 7), spread3(v >> 9 & 7)};
    }
    return {0, 0, 0};
}

size_t palette_memory_size(const ConsoleFormat& f) {
    if (f.console == Console::Gb) return 1;
    return size_t(f.sub_palettes) * f.entries() * f.entry_bytes;
}

std::vector<uint8_t> palette_memory(const ConsoleFormat& f, const std::vector<SubPalette>& sub_palettes) {
    std::vector<uint8_t> out;
    out.reserve(palette_memory_size(f));
    if (f.console == Console::Gb) {
        uint8_t bgp = 0;
        for (int i = 0; i < 4; ++i) bgp = uint8_t(bgp | (sub_palettes[0][i] & 3) << (2 * i));
        out.push_back(bgp);
        return out;
    }
    for (const SubPalette& s : sub_palettes)
        for (uint16_t v : s) {
            if (f.entry_bytes == 1) out.push_back(uint8_t(v));
            else if (f.console == Console::Md) out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)});
            else out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
        }
    return out;
}

std::vector<SubPalette> read_palette_memory(const ConsoleFormat& f, const uint8_t* bytes) {
    std::vector<SubPalette> out(size_t(f.sub_palettes), SubPalette(size_t(f.entries())));
    for (int s = 0; s < f.sub_palettes; ++s)
        for (int e = 0; e < f.entries(); ++e) {
            const uint8_t* at = bytes + (size_t(s) * f.entries() + e) * f.entry_bytes;
            uint16_t v = 0;
            if (f.console == Console::Gb) v = uint16_t(bytes[0] >> (2 * e) & 3);
            else if (f.entry_bytes == 1) v = at[0];
            else if (f.console == Console::Md) v = uint16_t(at[0] << 8 | at[1]);
            else v = uint16_t(at[0] | at[1] << 8);
            out[size_t(s)][size_t(e)] = v;
        }
    return out;
}

void encode_tile8(const ConsoleFormat& f, const uint8_t* px, uint8_t* out) {
    for (int y = 0; y < 8; ++y) {
        const uint8_t* row = px + y * 8;
        if (f.console == Console::Md || f.console == Console::Gba) {
            const int left = f.console == Console::Md ? 4 : 0;
            for (int x = 0; x < 8; x += 2) out[y * 4 + x / 2] = uint8_t(row[x] << left | row[x + 1] << (4 - left));
            continue;
        }
        uint8_t planes[4] = {0, 0, 0, 0};
        for (int x = 0; x < 8; ++x)
            for (int p = 0; p < f.bits; ++p) planes[p] = uint8_t(planes[p] | ((row[x] >> p) & 1) << (7 - x));
        switch (f.console) {
            case Console::Nes: out[y] = planes[0], out[8 + y] = planes[1]; break;
            case Console::Gb:
            case Console::Gbc: out[2 * y] = planes[0], out[2 * y + 1] = planes[1]; break;
            case Console::Snes:
            case Console::Pce:
                out[2 * y] = planes[0], out[2 * y + 1] = planes[1];
                out[16 + 2 * y] = planes[2], out[16 + 2 * y + 1] = planes[3];
                break;
            case Console::Sms:
                for (int p = 0; p < 4; ++p) out[4 * y + p] = planes[p];
                break;
            case Console::Md:
            case Console::Gba: break;
        }
    }
}

void decode_tile8(const ConsoleFormat& f, const uint8_t* in, uint8_t* px) {
    for (int y = 0; y < 8; ++y) {
        uint8_t* row = px + y * 8;
        if (f.console == Console::Md || f.console == Console::Gba) {
            const int left = f.console == Console::Md ? 4 : 0;
            for (int x = 0; x < 8; x += 2) {
                const uint8_t b = in[y * 4 + x / 2];
                row[x] = uint8_t(b >> left & 15);
                row[x + 1] = uint8_t(b >> (4 - left) & 15);
            }
            continue;
        }
        uint8_t planes[4] = {0, 0, 0, 0};
        switch (f.console) {
            case Console::Nes: planes[0] = in[y], planes[1] = in[8 + y]; break;
            case Console::Gb:
            case Console::Gbc: planes[0] = in[2 * y], planes[1] = in[2 * y + 1]; break;
            case Console::Snes:
            case Console::Pce:
                planes[0] = in[2 * y], planes[1] = in[2 * y + 1];
                planes[2] = in[16 + 2 * y], planes[3] = in[16 + 2 * y + 1];
                break;
            case Console::Sms:
                for (int p = 0; p < 4; ++p) planes[p] = in[4 * y + p];
                break;
            case Console::Md:
            case Console::Gba: break;
        }
        for (int x = 0; x < 8; ++x) {
            uint8_t v = 0;
            for (int p = 0; p < f.bits; ++p) v = uint8_t(v | ((planes[p] >> (7 - x)) & 1) << p);
            row[x] = v;
        }
    }
}

}  // namespace tilekit
