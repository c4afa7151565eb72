#include "tilekit/console_commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "state/state.h"
#include "tilekit/c_header.h"
#include "tilekit/console_export.h"
#include "tilekit/console_formats.h"
#include "tilekit/console_import.h"
#include "tilekit/files.h"
#include "tilekit/map_commands.h"
#include "tilekit/refusal.h"
#include "tilekit/sheet_export.h"
#include "tilekit/work.h"

namespace tilekit {

namespace {

const ConsoleFormat& format_of(const Arguments& a) {
    const ConsoleFormat* f = console_format(*a.format);
    if (!f) usage_error("--format takes one of " + console_format_names() + ", not " + *a.format);
    return *f;
}

QuarterOrder order_of(const Arguments& a) {
    if (!a.order || *a.order == "rows") return QuarterOrder::Rows;
    if (*a.order == "columns") return QuarterOrder::Columns;
    usage_error("--order takes rows or columns, not " + *a.order);
}

void reject_sheet_options(const Arguments& a, const char* command) {
    reject(a.layout_given, "--columns/--spacing/--margin/--extrude", command);
    reject(a.tsx.has_value(), "--tsx", command);
    reject(a.godot.has_value(), "--godot", command);
    reject(a.transparent.has_value(), "--transparent", command);
    reject(a.palette_from.has_value(), "--palette-from", command);
    reject(a.apply.has_value(), "--apply", command);
    reject_map_options(a, command);
}

bool same_file(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    return fs::weakly_canonical(fs::absolute(a)) == fs::weakly_canonical(fs::absolute(b));
}

std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

void reject_console_options(const Arguments& a, const char* command) {
    reject(a.format.has_value(), "--format", command);
    reject(a.order.has_value(), "--order", command);
    reject(a.palettes.has_value(), "--palettes", command);
    reject(a.attributes.has_value(), "--attributes", command);
    reject(a.c_header.has_value(), "--c", command);
}

int export_console(const Arguments& a) {
    expect_operands(a, 2, "export");
    reject_sheet_options(a, "export --format");
    const ConsoleFormat& f = format_of(a);
    const QuarterOrder order = order_of(a);
    const std::string& work = a.operands[0];
    const std::string& out = a.operands[1];
    std::vector<std::string> targets = {out};
    for (const auto* extra : {&a.palettes, &a.attributes, &a.c_header})
        if (*extra) targets.push_back(**extra);
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j)
            if (same_file(targets[i], targets[j]))
                usage_error("the tile data, the palettes, the attributes and the C header must be different files");

    const auto held = std::make_unique<state::Work>();
    state::Rgb standard[state::PALETTE_SIZE];
    Inputs inputs;
    inputs.add(work);
    inputs.add(load_standard_palette(standard));
    for (const std::string& target : targets) inputs.check_output(target);
    load_work(*held, work);
    state::Rgb palette[state::PALETTE_SIZE];
    sheet_palette(*held, standard, palette);

    ConsoleData data;
    try {
        data = console_data(*held, palette, f, order);
    } catch (const Refusal& refusal) {
        refuse(work + ": " + refusal.what() + "; nothing was written");
    }
    std::vector<Output> outputs = {{out, data.tiles}};
    if (a.palettes) outputs.push_back({*a.palettes, data.palettes});
    if (a.attributes) outputs.push_back({*a.attributes, data.attributes});
    const int tiles = held->header.tile_count;
    const char* order_name = order == QuarterOrder::Rows ? "rows" : "columns";
    if (a.c_header) {
        const std::string name = c_identifier(out);
        std::string guard = "TILEKIT_" + c_identifier(*a.c_header);
        for (char& c : guard) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        const std::string comment = file_name(out) + ": " + f.name + " tiles, palettes and attributes of " +
                                    file_name(work) + ", by tilekit: " + std::to_string(tiles) +
                                    " tiles of 16 x 16 as " + std::to_string(4 * tiles) + " of 8 x 8 (" +
                                    order_name + ")";
        outputs.push_back({*a.c_header, c_header(name, guard, comment,
                                                 {{"tiles", &data.tiles},
                                                  {"palettes", &data.palettes},
                                                  {"attributes", &data.attributes}})});
    }
    write_outputs(outputs);
    std::printf("%s: %d tile%s of 16 x 16 as %d %s tiles of 8 x 8 (%s), %d of %d sub-palette%s used\n", out.c_str(),
                tiles, tiles == 1 ? "" : "s", 4 * tiles, f.name, order_name, data.sub_palettes_used, f.sub_palettes,
                f.sub_palettes == 1 ? "" : "s");
    return 0;
}

int import_console(const Arguments& a) {
    expect_operands(a, 2, "import");
    reject_sheet_options(a, "import --format");
    reject(a.c_header.has_value(), "--c", "import");
    const ConsoleFormat& f = format_of(a);
    const QuarterOrder order = order_of(a);
    if (!a.palettes) usage_error("import --format needs --palettes FILE, the console's palette memory");
    if (!a.attributes && f.sub_palettes > 1)
        usage_error(std::string("import --format ") + f.name + " needs --attributes FILE, each tile's sub-palette");
    const std::string& tiles_path = a.operands[0];
    const std::string& work = a.operands[1];

    Inputs inputs;
    inputs.add(tiles_path);
    inputs.add(*a.palettes);
    if (a.attributes) inputs.add(*a.attributes);
    state::Rgb standard[state::PALETTE_SIZE];
    inputs.add(load_standard_palette(standard));
    inputs.check_output(work);

    ConsoleInput in;
    in.tiles = read_whole_file(tiles_path, 1u << 20);
    in.palettes = read_whole_file(*a.palettes, 1u << 16);
    if (a.attributes) in.attributes = read_whole_file(*a.attributes, 1u << 16);
    if (a.attributes && in.attributes.empty()) refuse(*a.attributes + ": is empty");
    in.tiles_name = tiles_path;
    in.palettes_name = *a.palettes;
    in.attributes_name = a.attributes.value_or("");

    const auto held = std::make_unique<state::Work>();
    std::memcpy(held->palette, standard, sizeof standard);
    const ConsoleImport result = import_console_data(*held, f, order, in, state::TILE_CAPACITY);
    save_work(*held, work);
    std::printf("%s: %d tile%s, %d colour%s from the %s data (colour 0 included)\n", work.c_str(), result.tiles,
                result.tiles == 1 ? "" : "s", result.colours, result.colours == 1 ? "" : "s", f.name);
    return 0;
}

}  // namespace tilekit
