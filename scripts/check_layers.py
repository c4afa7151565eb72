#!/usr/bin/env python3
"""The include check: every #include "..." between the folders of the system
points down the layers, never up.

    scripts/check_layers.py [ROOT]          check, print every upward include
    scripts/check_layers.py --graph [ROOT]  also print folder -> folders (count)

The layers, highest first (docs/ARCHITECTURE.md draws them):

    programs -> app, a binding and everything below: the programs' entry
                points, each joining the editor to the binding it runs on
    app      -> colour, gfx, input, state, platform
    colour   -> state, platform
    input    -> gfx, state, platform
    gfx      -> state, platform
    state    -> platform
    tilekit  -> colour, gfx, input, state, platform (not app)

app/ keeps its code in rooms by job (app/screens, app/commands,
app/recovery, app/language, app/program), which form one layer and include
one another freely; a file loose in app/ is a fault.

where platform, for the system above it, is its device interfaces
(platform/devices) and its file helpers (platform/files). Inside platform/:

    platform/sdl, platform/web, platform/scripted (the bindings)
                       -> platform/emulation, platform/devices, platform/files
    platform/portal    -> platform/devices, platform/files (the desktop's
                          file chooser over D-Bus, no binding)
    platform/emulation -> platform/devices (what two bindings emulate alike)
    platform/devices, platform/files -> nothing

A folder may always include from itself. fuzz/, tools/, bench/ and tests/
may include anything. Only the SDL binding includes SDL's headers (and the
floor program, bench/floor_presenter.cpp, a bare SDL program apart from the
editor, and colour/library_pictures.cpp, which uses SDL2_image and its
surfaces as a library of picture decoders, and starts no part of SDL); only
platform/portal includes a D-Bus library's (sd-bus, libdbus, GDBus).

Exit status 0 when every include is allowed, 1 when one is not.
"""
import os
import re
import sys

# What the system above platform/ may use of it.
PLATFORM = {"platform/devices", "platform/files"}
BINDINGS = {"platform/sdl", "platform/web", "platform/scripted"}
BELOW_APP = {"colour", "gfx", "input", "state"} | PLATFORM
ALLOWED = {
    "programs": {"app"} | BELOW_APP | BINDINGS | {"platform/portal"},
    "app": BELOW_APP,
    "colour": {"state"} | PLATFORM,
    "input": {"gfx", "state"} | PLATFORM,
    "gfx": {"state"} | PLATFORM,
    "state": PLATFORM,
    "platform/devices": set(),
    "platform/files": set(),
    "platform/emulation": {"platform/devices"},
    "platform/portal": PLATFORM,
    **{binding: PLATFORM | {"platform/emulation"} for binding in BINDINGS},
    "tilekit": BELOW_APP,
}
# Everything the project holds; these may include any of it.
UNCHECKED = {"fuzz", "tools", "bench", "tests"}
SDL_HEADER = re.compile(r'^\s*#\s*include\s*<SDL')
DBUS_HEADER = re.compile(r'^\s*#\s*include\s*<(systemd/sd-bus|dbus/|gio/)')
# Programs of their own that use SDL directly, outside the editor, and the
# one reader of pictures through SDL2_image.
SDL_PROGRAMS = {"bench/floor_presenter.cpp", "bench/picture_bench.cpp", "colour/library_pictures.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SKIPPED_DIRS = {".git", "node_modules"}
# Where the build looks for included files, after the including file's own
# folder: the project root, and tests/ for the tests' support code.
INCLUDE_ROOTS = ["", "tests"]


def folder_of(path):
    """The layer of a project path: its top folder, or platform/<part>
    ("platform" itself for a file loose in platform/, which is no layer)."""
    parts = path.split("/")
    if parts[0] == "platform":
        return "platform/" + parts[1] if len(parts) > 2 else "platform"
    if parts[0] == "app" and len(parts) == 2:
        return "app/"  # loose, in no room
    if parts[0] in ALLOWED or parts[0] in UNCHECKED:
        return parts[0]
    return None


def included_folder(root, including, name):
    """The folder an #include "name" in file `including` reaches, or None."""
    local = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if os.path.isfile(os.path.join(root, local)):
        return folder_of(local)
    for base in INCLUDE_ROOTS:
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, path)):
            return folder_of(path)
    return None


def sources(root):
    for directory, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for f in sorted(files):
            if f.endswith((".cpp", ".h")):
                yield os.path.relpath(os.path.join(directory, f), root)


def check(root):
    graph = {}
    faults = []
    for path in sources(root):
        source = folder_of(path)
        if source is None:
            continue
        if source == "app/":
            faults.append(f"{path}: app/ keeps its code in its rooms (app/screens, app/commands, ...)")
            continue
        if source not in ALLOWED and source not in UNCHECKED:
            faults.append(f"{path}: {source}/ is no layer (platform/ keeps its code in its parts)")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            where = f"{path}:{number}"
            if (SDL_HEADER.match(line) and source not in ("platform/sdl", "tests")
                    and path not in SDL_PROGRAMS):
                faults.append(f"{where}: SDL header outside platform/sdl: {line.strip()}")
            if DBUS_HEADER.match(line) and source not in ("platform/portal", "tests"):
                faults.append(f"{where}: D-Bus header outside platform/portal: {line.strip()}")
            m = INCLUDE.match(line)
            if not m:
                continue
            target = included_folder(root, path, m.group(1))
            if target is None:
                faults.append(f"{where}: \"{m.group(1)}\" is no file of the project")
                continue
            if target != source:
                graph.setdefault(source, {}).setdefault(target, 0)
                graph[source][target] += 1
            if source in UNCHECKED or target == source:
                continue
            if target in ALLOWED[source]:
                continue
            faults.append(f"{where}: {source}/ may not include {m.group(1)} ({target}/)")
    return graph, faults


def main(argv):
    show_graph = "--graph" in argv
    rest = [a for a in argv if a != "--graph"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    graph, faults = check(root)
    if show_graph:
        for source in sorted(graph):
            targets = ", ".join(f"{t} ({n})" for t, n in sorted(graph[source].items()))
            print(f"{source} -> {targets}")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
