#include "tilekit/map_commands.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "state/map.h"
#include "state/map_file.h"
#include "state/tile_file.h"
#include "tilekit/console_commands.h"
#include "tilekit/map_export.h"
#include "tilekit/picture_bands.h"
#include "tilekit/refusal.h"
#include "tilekit/split.h"
#include "tilekit/work.h"

namespace tilekit {

void reject_map_options(const Arguments& a, const char* command) {
    reject(a.flips, "--flips", command);
    reject(a.tmx.has_value(), "--tmx", command);
    reject(a.tscn.has_value(), "--tscn", command);
    reject(a.csv.has_value(), "--csv", command);
}

int split_command(const Arguments& a) {
    expect_operands(a, 2, "split");
    reject(a.layout_given, "--columns/--spacing/--margin/--extrude", "split");
    reject(a.tsx.has_value(), "--tsx", "split");
    reject(a.godot.has_value(), "--godot", "split");
    reject(a.transparent.has_value(), "--transparent", "split");
    reject(a.apply.has_value(), "--apply", "split");
    reject(a.tmx.has_value(), "--tmx", "split");
    reject(a.tscn.has_value(), "--tscn", "split");
    reject(a.csv.has_value(), "--csv", "split");
    reject_console_options(a, "split");
    const std::string& picture = a.operands[0];
    const std::string& work = a.operands[1];
    const std::string map_path = state::map_file_path(work);

    Inputs inputs;
    inputs.add(picture);
    state::Rgb start[state::PALETTE_SIZE];
    if (a.palette_from) inputs.add(*a.palette_from);
    else inputs.add(load_standard_palette(start));
    inputs.check_output(work);
    inputs.check_output(map_path);
    const auto held = std::make_unique<state::Work>();
    if (a.palette_from) load_work(*held, *a.palette_from);
    else std::memcpy(held->palette, start, sizeof start);
    const auto fresh = std::make_unique<state::Work>();
    std::memcpy(fresh->palette, held->palette, sizeof fresh->palette);

    const auto map = std::make_unique<state::TileMap>();
    const auto read = [&](const PictureStart& begin, const PictureBand& band) {
        read_picture_bands(picture, begin, band);
    };
    const SplitResult result = split_picture(read, picture, a.flips, *fresh, *map);
    write_outputs({{work, state::tile_file_bytes(*fresh)}, {map_path, state::map_file_bytes(*map)}});
    std::printf("%s: %d tile%s, %s; %s: a map of %d x %d cells", work.c_str(), result.tiles,
                result.tiles == 1 ? "" : "s",
                result.kept_indices ? "indices and colours kept" : "colours allocated as the editor imports them",
                map_path.c_str(), map->width, map->height);
    if (result.approximated > 0)
        std::printf(" (%ld pixel%s took the nearest tile colour)", result.approximated,
                    result.approximated == 1 ? "" : "s");
    std::printf("\n");
    return 0;
}

bool exports_map(const Arguments& a) { return a.tmx || a.tscn || a.csv; }

void check_map_export(const Arguments& a) {
    if (a.tmx && !a.tsx) usage_error("--tmx needs --tsx: the map names its tileset by the .tsx");
    if (a.tscn && !a.godot) usage_error("--tscn needs --godot: the scene names its TileSet by the .tres");
}

void add_map_files(const Arguments& a, const std::string& work_path, std::vector<std::string>& targets,
                   Inputs& inputs) {
    for (const auto* option : {&a.tmx, &a.tscn, &a.csv})
        if (*option) targets.push_back(**option);
    if (exports_map(a)) inputs.add(state::map_file_path(work_path));
}

std::vector<std::string> add_map_outputs(const Arguments& a, const std::string& work_path, const state::Work& w,
                                         const SheetFacts& facts, std::vector<Output>& outputs) {
    std::vector<std::string> warnings;
    if (!exports_map(a)) return warnings;
    const std::string path = state::map_file_path(work_path);
    const auto map = std::make_unique<state::TileMap>();
    int dropped = 0;
    switch (state::read_map_file(*map, path.c_str(), w.header.tile_count, dropped)) {
        case state::MapFileResult::Ok: break;
        case state::MapFileResult::Missing:
            refuse(work_path + " has no map file (" + path +
                   "): split a picture into a work, or lay the work's tiles out on the editor's map screen");
        case state::MapFileResult::CannotOpen: refuse(path + ": cannot open the map file");
        case state::MapFileResult::Damaged: refuse(path + ": the map file is damaged");
    }
    if (dropped > 0)
        warnings.push_back(path + ": " + std::to_string(dropped) + " cell" + (dropped == 1 ? "" : "s") +
                           " of tiles beyond the work's " + std::to_string(w.header.tile_count) +
                           " were exported empty");
    if (a.tmx) outputs.push_back({*a.tmx, tiled_map(*map, path_relative_to(*a.tsx, *a.tmx), facts.name)});
    if (a.tscn) {
        const GodotPath tileset = godot_sheet_path(*a.godot, *a.tscn);
        outputs.push_back({*a.tscn, godot_scene(*map, tileset.path, facts.name, facts.grid.columns)});
        if (tileset.outside_project)
            warnings.push_back(*a.godot + " lies outside the Godot project of " + *a.tscn +
                               ", where Godot cannot load it");
    }
    if (a.csv) outputs.push_back({*a.csv, map_csv(*map)});
    return warnings;
}

}  // namespace tilekit
