#include "tilekit/commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "state/state.h"
#include "tilekit/files.h"
#include "tilekit/layout.h"
#include "tilekit/palette_files.h"
#include "tilekit/png_sheet.h"
#include "tilekit/refusal.h"
#include "tilekit/sheet_import.h"
#include "tilekit/work.h"

namespace tilekit {

namespace {

// Each command holds the work it reads or writes: the editor's own state is
// not used. 257 KB each, on the heap.
std::unique_ptr<state::Work> fresh_work() { return std::make_unique<state::Work>(); }

constexpr const char* USAGE =
    "usage: tilekit info WORK\n"
    "       tilekit export WORK SHEET.png [--columns N] [--spacing N] [--margin N] [--tsx FILE]\n"
    "       tilekit import SHEET.png WORK [--palette-from WORK2] [--columns N] [--spacing N] [--margin N]\n"
    "       tilekit palette WORK OUT.{gpl,pal,hex,act}\n"
    "       tilekit palette --apply PALFILE WORK\n"
    "       tilekit --help | --version\n";

constexpr const char* HELP =
    "\n"
    "Bridges the tile editor's tile files (WORK) and indexed PNG tileset sheets\n"
    "and palette files.\n"
    "\n"
    "  info     the tile count, the signature, the tile colours used and unused,\n"
    "           and every pixel of index 132 or more\n"
    "  export   an indexed PNG of 256 colours: the work's 132 tile colours, then\n"
    "           entries 132 to 255 of STAND.PAL; tiles left to right, 16 to a row\n"
    "           unless --columns says otherwise; --tsx also writes a Tiled tileset\n"
    "  import   a sheet of 16 x 16 tiles to a new work. An indexed sheet whose\n"
    "           tiles use only indices below 132 keeps its indices and colours;\n"
    "           any other sheet is taken piece by piece through the editor's own\n"
    "           colour allocation, from the tile colours of --palette-from or of\n"
    "           STAND.PAL. Fully transparent pixels become index 0.\n"
    "  palette  writes the 132 tile colours in the format of OUT's extension, or\n"
    "           with --apply replaces a work's tile colours from PALFILE\n"
    "\n"
    "Layout: --margin pixels around the grid, --spacing pixels between tiles\n"
    "(0 to 64 each), --columns tiles to a row (1 to 1000).\n"
    "Exit status: 0 done, 1 input refused or output failed, 2 wrong usage.\n"
    "Outputs are written to new files beside their targets and renamed into\n"
    "place once all of them are whole; an output that is one of the command's\n"
    "inputs is refused.\n";

struct Arguments {
    std::vector<std::string> operands;
    Layout layout;
    bool layout_given = false;
    std::optional<std::string> tsx, palette_from, apply;
};

int number_option(const std::string& option, const std::string& text, int low, int high) {
    long value = 0;
    if (text.empty() || text.size() > 7) usage_error(option + " needs a number from " + std::to_string(low) +
                                                     " to " + std::to_string(high));
    for (char c : text) {
        if (c < '0' || c > '9')
            usage_error(option + " needs a number from " + std::to_string(low) + " to " + std::to_string(high));
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        usage_error(option + " needs a number from " + std::to_string(low) + " to " + std::to_string(high));
    return int(value);
}

Arguments parse(const std::vector<std::string>& args, size_t from) {
    Arguments a;
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) usage_error(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--columns") {
            a.layout.columns = number_option(arg, value(), 1, MAX_COLUMNS);
            a.layout.columns_given = true;
            a.layout_given = true;
        } else if (arg == "--spacing") {
            a.layout.spacing = number_option(arg, value(), 0, MAX_GAP);
            a.layout_given = true;
        } else if (arg == "--margin") {
            a.layout.margin = number_option(arg, value(), 0, MAX_GAP);
            a.layout_given = true;
        } else if (arg == "--tsx") {
            a.tsx = value();
        } else if (arg == "--palette-from") {
            a.palette_from = value();
        } else if (arg == "--apply") {
            a.apply = value();
        } else if (arg == "--") {
            for (++i; i < args.size(); ++i) a.operands.push_back(args[i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            usage_error("unknown option " + arg);
        } else {
            a.operands.push_back(arg);
        }
    }
    return a;
}

void expect_operands(const Arguments& a, size_t count, const char* command) {
    if (a.operands.size() != count)
        usage_error(std::string(command) + " takes " + std::to_string(count) + " file name" +
                    (count == 1 ? "" : "s") + ", not " + std::to_string(a.operands.size()));
}

void reject(bool present, const char* option, const char* command) {
    if (present) usage_error(std::string(option) + " does not apply to " + command);
}

std::string plain_name(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    return name.empty() ? "tiles" : name;
}

std::string index_ranges(const std::vector<int>& indices) {
    if (indices.empty()) return " none";
    std::string out;
    for (size_t i = 0; i < indices.size();) {
        size_t j = i;
        while (j + 1 < indices.size() && indices[j + 1] == indices[j] + 1) ++j;
        out += " " + std::to_string(indices[i]);
        if (j > i) out += "-" + std::to_string(indices[j]);
        i = j + 1;
    }
    return out;
}

int info(const Arguments& a) {
    expect_operands(a, 1, "info");
    reject(a.layout_given, "--columns/--spacing/--margin", "info");
    reject(a.tsx.has_value(), "--tsx", "info");
    reject(a.palette_from.has_value(), "--palette-from", "info");
    reject(a.apply.has_value(), "--apply", "info");
    const std::string& work = a.operands[0];
    const auto held = fresh_work();
    const state::Work& w = *held;
    load_work(*held, work);

    std::string signature;
    for (int i = 0; i < state::SIGNATURE_SIZE && w.header.signature[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(w.header.signature[i]);
        char escaped[8];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') escaped[0] = char(c), escaped[1] = 0;
        else std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        signature += escaped;
    }
    bool used[state::TILE_COLOUR_COUNT] = {};
    long high = 0;
    for (int t = 0; t < w.header.tile_count; ++t)
        for (int p = 0; p < state::TILE_SIZE; ++p) {
            const uint8_t index = w.tiles[t][p];
            if (index < state::TILE_COLOUR_COUNT) used[index] = true;
            else ++high;
        }
    std::vector<int> in_use, unused;
    for (int i = 0; i < state::TILE_COLOUR_COUNT; ++i) (used[i] ? in_use : unused).push_back(i);

    std::printf("%s\n", work.c_str());
    std::printf("tiles: %d\n", w.header.tile_count);
    std::printf("signature: \"%s\"\n", signature.c_str());
    std::printf("colours used (%zu):%s\n", in_use.size(), index_ranges(in_use).c_str());
    std::printf("colours unused (%zu):%s\n", unused.size(), index_ranges(unused).c_str());
    std::printf("pixels of index 132 or more: %ld\n", high);
    for (int t = 0; t < w.header.tile_count && high > 0; ++t)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                const uint8_t index = w.tiles[t][x * 16 + y];
                if (index >= state::TILE_COLOUR_COUNT) std::printf("  tile %d (%d, %d): %d\n", t, x, y, index);
            }
    return 0;
}

std::string xml_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                out += static_cast<unsigned char>(c) < 0x20 ? '_' : c;
        }
    }
    return out;
}

std::vector<uint8_t> tileset_xml(const std::string& sheet, const std::string& tsx, const std::string& name,
                                 const Grid& grid, const Layout& layout, int tiles) {
    namespace fs = std::filesystem;
    const fs::path from = fs::weakly_canonical(fs::absolute(tsx)).parent_path();
    const fs::path to = fs::weakly_canonical(fs::absolute(sheet));
    fs::path relative = to.lexically_relative(from);
    if (relative.empty()) relative = to;
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"" + xml_escaped(name) +
        "\" tilewidth=\"16\" tileheight=\"16\" spacing=\"" + std::to_string(layout.spacing) + "\" margin=\"" +
        std::to_string(layout.margin) + "\" tilecount=\"" + std::to_string(tiles) + "\" columns=\"" +
        std::to_string(grid.columns) + "\">\n"
        " <image source=\"" + xml_escaped(relative.generic_string()) + "\" width=\"" +
        std::to_string(grid.width) + "\" height=\"" + std::to_string(grid.height) + "\"/>\n"
        "</tileset>\n";
    return {text.begin(), text.end()};
}

bool same_path(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    return fs::weakly_canonical(fs::absolute(a)) == fs::weakly_canonical(fs::absolute(b));
}

int export_sheet(const Arguments& a) {
    expect_operands(a, 2, "export");
    reject(a.palette_from.has_value(), "--palette-from", "export");
    reject(a.apply.has_value(), "--apply", "export");
    const std::string& work = a.operands[0];
    const std::string& sheet = a.operands[1];
    if (a.tsx && same_path(*a.tsx, sheet)) usage_error("the sheet and the tileset must be different files");

    const auto held = fresh_work();
    const state::Work& w = *held;
    state::Rgb standard[state::PALETTE_SIZE];
    Inputs inputs;
    inputs.add(work);
    inputs.add(load_standard_palette(standard));
    inputs.check_output(sheet);
    if (a.tsx) inputs.check_output(*a.tsx);
    load_work(*held, work);

    state::Rgb palette[state::PALETTE_SIZE];
    std::memcpy(palette, standard, sizeof palette);
    std::memcpy(palette, w.palette, sizeof(state::Rgb) * state::TILE_COLOUR_COUNT);
    const int tiles = w.header.tile_count;
    const Grid grid = export_grid(tiles, a.layout);
    std::vector<uint8_t> pixels(size_t(grid.width) * grid.height, 0);
    for (int t = 0; t < tiles; ++t) {
        const uint32_t x0 = cell_x(grid, a.layout, t), y0 = cell_y(grid, a.layout, t);
        for (int x = 0; x < CELL; ++x)
            for (int y = 0; y < CELL; ++y) pixels[size_t(y0 + y) * grid.width + x0 + x] = w.tiles[t][x * CELL + y];
    }
    std::vector<Output> outputs = {{sheet, encode_indexed_png(grid.width, grid.height, pixels, palette, tiles)}};
    if (a.tsx) outputs.push_back({*a.tsx, tileset_xml(sheet, *a.tsx, plain_name(work), grid, a.layout, tiles)});
    write_outputs(outputs);
    return 0;
}

int import_sheet_command(const Arguments& a) {
    expect_operands(a, 2, "import");
    reject(a.tsx.has_value(), "--tsx", "import");
    reject(a.apply.has_value(), "--apply", "import");
    const std::string& sheet_path = a.operands[0];
    const std::string& work = a.operands[1];

    Inputs inputs;
    inputs.add(sheet_path);
    if (a.palette_from) inputs.add(*a.palette_from);
    state::Rgb start[state::PALETTE_SIZE];
    if (!a.palette_from) inputs.add(load_standard_palette(start));
    inputs.check_output(work);

    if (a.palette_from) {
        const auto other = fresh_work();
        load_work(*other, *a.palette_from);
        std::memcpy(start, other->palette, sizeof start);
    }
    const std::vector<uint8_t> bytes = read_whole_file(sheet_path, 256u << 20);
    const Layout layout = a.layout;
    const Sheet sheet = decode_png(bytes.data(), bytes.size(), sheet_path, [&](uint32_t width, uint32_t height) {
        sheet_grid(width, height, layout);
    });
    const auto held = fresh_work();
    std::memcpy(held->palette, start, sizeof start);
    const SheetImport result = import_sheet(*held, sheet, layout, state::TILE_CAPACITY);
    save_work(*held, work);
    std::printf("%s: %d tile%s, %s", work.c_str(), result.tiles, result.tiles == 1 ? "" : "s",
                result.kept_indices ? "indices and colours kept" : "colours allocated as the editor imports them");
    if (result.approximated > 0)
        std::printf(" (%ld pixel%s took the nearest tile colour)", result.approximated,
                    result.approximated == 1 ? "" : "s");
    std::printf("\n");
    return 0;
}

int palette_command(const Arguments& a) {
    expect_operands(a, a.apply ? 1 : 2, "palette");
    reject(a.layout_given, "--columns/--spacing/--margin", "palette");
    reject(a.tsx.has_value(), "--tsx", "palette");
    reject(a.palette_from.has_value(), "--palette-from", "palette");
    const auto held = fresh_work();
    if (!a.apply) {
        const std::string& work = a.operands[0];
        const std::string& out = a.operands[1];
        const PaletteFormat format = palette_format(out);
        Inputs inputs;
        inputs.add(work);
        inputs.check_output(out);
        load_work(*held, work);
        write_file_replacing(out, write_palette(format, held->palette, state::TILE_COLOUR_COUNT, plain_name(work)));
        return 0;
    }
    const std::string& palette_file = *a.apply;
    const std::string& work = a.operands[0];
    const PaletteFormat format = palette_format(palette_file);
    // The work is rewritten on purpose, through a new file; only the palette
    // file must not be the work itself.
    Inputs palette_input;
    palette_input.add(palette_file);
    palette_input.check_output(work);
    const auto colours = read_palette(format, read_whole_file(palette_file, 1u << 20), palette_file);
    if (colours.empty()) refuse(palette_file + ": holds no colours");
    if (colours.size() > size_t(state::TILE_COLOUR_COUNT))
        refuse(palette_file + ": holds " + std::to_string(colours.size()) + " colours; a work has 132 tile colours");
    load_work(*held, work);
    std::memcpy(held->palette, colours.data(), colours.size() * sizeof(state::Rgb));
    save_work(*held, work);
    return 0;
}

}  // namespace

int run_command_line(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            std::printf("%s%s", USAGE, HELP);
            return 0;
        }
        if (arg == "--version") {
            std::printf("tilekit 1.0 (tile files of tilesmith)\n");
            return 0;
        }
    }
    if (args.empty()) usage_error("no command given");
    const std::string& command = args[0];
    const Arguments a = parse(args, 1);
    if (command == "info") return info(a);
    if (command == "export") return export_sheet(a);
    if (command == "import") return import_sheet_command(a);
    if (command == "palette") return palette_command(a);
    usage_error("unknown command " + command);
}

const char* usage_text() { return USAGE; }

}  // namespace tilekit
