#include "tilekit/arguments.h"

#include "tilekit/refusal.h"

namespace tilekit {

namespace {

int number_option(const std::string& option, const std::string& text, int low, int high) {
    const std::string wanted = option + " needs a number from " + std::to_string(low) + " to " + std::to_string(high);
    long value = 0;
    if (text.empty() || text.size() > 7) usage_error(wanted);
    for (char c : text) {
        if (c < '0' || c > '9') usage_error(wanted);
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) usage_error(wanted);
    return int(value);
}

// A name that ends in .tres after a base of its own: ".tres" alone, or
// "dir/.tres", is a file with no name before its extension.
bool ends_in_tres(const std::string& name) {
    if (name.size() < 5) return false;
    std::string end = name.substr(name.size() - 5);
    for (char& c : end) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".tres" && name.size() > 5 && name[name.size() - 6] != '/';
}

// Tiled and Godot tell a map's format by its extension alone.
std::string map_file_option(const std::string& option, const std::string& name, const char* extension) {
    const std::string end = name.size() >= std::string(extension).size()
                                ? name.substr(name.size() - std::string(extension).size()) : "";
    std::string lower = end;
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower != extension) usage_error(option + " needs a file name ending in " + extension);
    return name;
}

}  // namespace

Arguments parse_arguments(const std::vector<std::string>& args, size_t from) {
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
        } else if (arg == "--extrude") {
            a.layout.extrude = number_option(arg, value(), 0, MAX_EXTRUDE);
            a.layout_given = true;
        } else if (arg == "--transparent") {
            a.transparent = number_option(arg, value(), 0, 255);
        } else if (arg == "--tsx") {
            a.tsx = value();
        } else if (arg == "--godot") {
            a.godot = value();
            // Godot reads its text resources by this extension alone.
            if (!ends_in_tres(*a.godot)) usage_error("--godot needs a file name ending in .tres, such as tiles.tres");
        } else if (arg == "--palette-from") {
            a.palette_from = value();
        } else if (arg == "--apply") {
            a.apply = value();
        } else if (arg == "--format") {
            a.format = value();
        } else if (arg == "--order") {
            a.order = value();
        } else if (arg == "--palettes") {
            a.palettes = value();
        } else if (arg == "--attributes") {
            a.attributes = value();
        } else if (arg == "--c") {
            a.c_header = value();
        } else if (arg == "--flips") {
            a.flips = true;
        } else if (arg == "--tmx") {
            a.tmx = map_file_option(arg, value(), ".tmx");
        } else if (arg == "--tscn") {
            a.tscn = map_file_option(arg, value(), ".tscn");
        } else if (arg == "--csv") {
            a.csv = value();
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

}  // namespace tilekit
