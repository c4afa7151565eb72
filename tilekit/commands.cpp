#include "tilekit/commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "state/state.h"
#include "tilekit/arguments.h"
#include "tilekit/console_commands.h"
#include "tilekit/files.h"
#include "tilekit/help.h"
#include "tilekit/layout.h"
#include "tilekit/map_commands.h"
#include "tilekit/palette_files.h"
#include "tilekit/picture_sheet.h"
#include "tilekit/png_sheet.h"
#include "tilekit/refusal.h"
#include "tilekit/sheet_export.h"
#include "tilekit/sheet_import.h"
#include "tilekit/tilesets.h"
#include "tilekit/work.h"

namespace tilekit {

namespace {

// Each command holds the work it reads or writes: the editor's own state is
// not used. 257 KB each, on the heap.
std::unique_ptr<state::Work> fresh_work() { return std::make_unique<state::Work>(); }

// The work's file name without its extension ("tiles" when that is empty).
std::string work_name(const std::string& path) {
    const std::string name = std::filesystem::path(path).stem().string();
    return name.empty() ? "tiles" : name;
}

// The same as a palette file's one line of name: control characters as '_'.
std::string plain_name(const std::string& path) {
    std::string name = work_name(path);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    return name;
}

std::string index_ranges(const std::vector<int>& indices) {
    if (indices.empty()) return " none";
    std::string out;
    for (size_t i = 0; i < indices.size();) {
        size_t j = i;
        while (j + 1 < indices.size() && indices[j + 1] == indices[j] + 1) ++j;
        out += ' ';
        out += std::to_string(indices[i]);
        if (j > i) out += '-', out += std::to_string(indices[j]);
        i = j + 1;
    }
    return out;
}

int info(const Arguments& a) {
    expect_operands(a, 1, "info");
    reject(a.layout_given, "--columns/--spacing/--margin/--extrude", "info");
    reject(a.tsx.has_value(), "--tsx", "info");
    reject(a.godot.has_value(), "--godot", "info");
    reject(a.transparent.has_value(), "--transparent", "info");
    reject(a.palette_from.has_value(), "--palette-from", "info");
    reject(a.apply.has_value(), "--apply", "info");
    reject_console_options(a, "info");
    reject_map_options(a, "info");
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

bool same_path(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    return fs::weakly_canonical(fs::absolute(a)) == fs::weakly_canonical(fs::absolute(b));
}

int export_sheet(const Arguments& a) {
    if (a.format) return export_console(a);
    reject_console_options(a, "export without --format");
    expect_operands(a, 2, "export");
    reject(a.palette_from.has_value(), "--palette-from", "export");
    reject(a.apply.has_value(), "--apply", "export");
    reject(a.flips, "--flips", "export");
    check_map_export(a);
    const std::string& work = a.operands[0];
    const std::string& sheet = a.operands[1];
    std::vector<std::string> targets = {sheet};
    if (a.tsx) targets.push_back(*a.tsx);
    if (a.godot) targets.push_back(*a.godot);
    Inputs inputs;
    add_map_files(a, work, targets, inputs);
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j)
            if (same_path(targets[i], targets[j])) usage_error("the sheet and each tileset must be different files");

    const auto held = fresh_work();
    const state::Work& w = *held;
    state::Rgb standard[state::PALETTE_SIZE];
    inputs.add(work);
    inputs.add(load_standard_palette(standard));
    for (const std::string& target : targets) inputs.check_output(target);
    load_work(*held, work);

    state::Rgb palette[state::PALETTE_SIZE];
    sheet_palette(w, standard, palette);
    const int tiles = w.header.tile_count;
    const Grid grid = export_grid(tiles, a.layout);
    std::vector<Output> outputs = {{sheet, encode_indexed_png(grid.width, grid.height, sheet_indices(w, grid, a.layout),
                                                              palette, tiles, a.transparent.value_or(-1))}};
    const SheetFacts facts{work_name(work), grid, a.layout, tiles};
    if (a.tsx) outputs.push_back({*a.tsx, tiled_tileset(path_relative_to(sheet, *a.tsx), facts)});
    GodotPath texture;
    if (a.godot) {
        texture = godot_sheet_path(sheet, *a.godot);
        outputs.push_back({*a.godot, godot_tileset(texture.path, facts)});
    }
    const std::vector<std::string> map_warnings = add_map_outputs(a, work, w, facts, outputs);
    write_outputs(outputs);
    for (const std::string& warning : map_warnings) std::fprintf(stderr, "tilekit: warning: %s\n", warning.c_str());
    if (texture.outside_project)
        std::fprintf(stderr, "tilekit: warning: %s lies outside the Godot project of %s, where Godot cannot load it\n",
                     sheet.c_str(), a.godot->c_str());
    return 0;
}

int import_sheet_command(const Arguments& a) {
    if (a.format) return import_console(a);
    reject_console_options(a, "import without --format");
    expect_operands(a, 2, "import");
    reject(a.tsx.has_value(), "--tsx", "import");
    reject(a.godot.has_value(), "--godot", "import");
    reject(a.transparent.has_value(), "--transparent", "import");
    reject(a.apply.has_value(), "--apply", "import");
    reject_map_options(a, "import");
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
    const SizeCheck check = [&](uint32_t width, uint32_t height) { sheet_grid(width, height, layout); };
    // A PNG through tilekit's own reader (it keeps the sheet's tile count),
    // any other picture through the editor's.
    const bool png = bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
    const Sheet sheet = png ? decode_png(bytes.data(), bytes.size(), sheet_path, check)
                            : read_picture_sheet(sheet_path, bytes.data(), bytes.size(), check);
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
    reject(a.layout_given, "--columns/--spacing/--margin/--extrude", "palette");
    reject(a.tsx.has_value(), "--tsx", "palette");
    reject(a.godot.has_value(), "--godot", "palette");
    reject(a.transparent.has_value(), "--transparent", "palette");
    reject(a.palette_from.has_value(), "--palette-from", "palette");
    reject_console_options(a, "palette");
    reject_map_options(a, "palette");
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
    const std::string command = args.empty() ? "" : args[0];
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", command_help(command).c_str());
            return 0;
        }
        if (arg == "--version") {
            std::printf("tilekit 1.0 (tile files of tilesmith)\n");
            return 0;
        }
    }
    if (args.empty()) usage_error("no command given");
    if (command == "help") {
        if (args.size() > 2) usage_error("help takes one command name");
        if (args.size() == 2 && !is_command(args[1])) usage_error("unknown command " + args[1]);
        std::printf("%s", (args.size() == 2 ? command_help(args[1]) : whole_help()).c_str());
        return 0;
    }
    const Arguments a = parse_arguments(args, 1);
    if (command == "info") return info(a);
    if (command == "export") return export_sheet(a);
    if (command == "import") return import_sheet_command(a);
    if (command == "palette") return palette_command(a);
    if (command == "split") return split_command(a);
    usage_error("unknown command " + command);
}

std::string usage_text(const std::vector<std::string>& args) { return usage_of(args.empty() ? "" : args[0]); }

}  // namespace tilekit
