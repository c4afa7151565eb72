#!/usr/bin/env bash
# The include check against a small tree of its own: every arrow the layers
# allow passes, every upward one (and an SDL header or a missing file) fails.
# Usage: check_layers_test.sh <check_layers.py>
set -u
check=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for d in programs app/screens app/commands colour gfx input state platform/devices platform/files platform/emulation \
         platform/sdl platform/web platform/scripted platform/portal tilekit tests fuzz bench tools; do
    mkdir -p "$root/$d"
    printf '#pragma once\n' >"$root/$d/x.h"
done
status=0

# file, the line it holds, expected result (pass or fail)
cases=(
    "app/screens/a.cpp|#include \"colour/x.h\"|pass"
    "app/screens/a.cpp|#include \"gfx/x.h\"|pass"
    "app/screens/a.cpp|#include \"input/x.h\"|pass"
    "app/screens/a.cpp|#include \"state/x.h\"|pass"
    "app/screens/a.cpp|#include \"platform/devices/x.h\"|pass"
    "app/screens/a.cpp|#include \"platform/files/x.h\"|pass"
    "app/screens/a.cpp|#include \"app/screens/x.h\"|pass"
    "programs/a.cpp|#include \"app/screens/x.h\"|pass"
    "programs/a.cpp|#include \"platform/sdl/x.h\"|pass"
    "programs/a.cpp|#include \"platform/web/x.h\"|pass"
    "programs/a.cpp|#include \"platform/files/x.h\"|pass"
    "colour/a.cpp|#include \"state/x.h\"|pass"
    "colour/a.h|#include \"platform/devices/x.h\"|pass"
    "input/a.cpp|#include \"gfx/x.h\"|pass"
    "gfx/a.cpp|#include \"state/x.h\"|pass"
    "state/a.cpp|#include \"platform/files/x.h\"|pass"
    "platform/sdl/a.cpp|#include \"platform/devices/x.h\"|pass"
    "platform/sdl/a.cpp|#include \"platform/emulation/x.h\"|pass"
    "platform/web/a.cpp|#include \"platform/files/x.h\"|pass"
    "platform/emulation/a.cpp|#include \"platform/devices/x.h\"|pass"
    "platform/sdl/a.cpp|#include <SDL.h>|pass"
    "platform/scripted/a.cpp|#include \"platform/scripted/x.h\"|pass"
    "tilekit/a.cpp|#include \"colour/x.h\"|pass"
    "tilekit/a.cpp|#include \"input/x.h\"|pass"
    "tests/a.cpp|#include \"app/screens/x.h\"|pass"
    "tests/a.cpp|#include \"platform/sdl/x.h\"|pass"
    "fuzz/a.cpp|#include \"x.h\"|pass"
    "bench/a.cpp|#include \"tilekit/x.h\"|pass"
    "tools/a.cpp|#include \"gfx/x.h\"|pass"
    "state/a.h|#include \"app/screens/x.h\"|fail"
    "state/a.cpp|#include \"colour/x.h\"|fail"
    "state/a.cpp|#include \"gfx/x.h\"|fail"
    "colour/a.cpp|#include \"app/screens/x.h\"|fail"
    "colour/a.cpp|#include \"gfx/x.h\"|fail"
    "colour/a.cpp|#include \"input/x.h\"|fail"
    "input/a.cpp|#include \"app/screens/x.h\"|fail"
    "input/a.cpp|#include \"colour/x.h\"|fail"
    "gfx/a.cpp|#include \"input/x.h\"|fail"
    "gfx/a.cpp|#include \"app/screens/x.h\"|fail"
    "platform/devices/a.cpp|#include \"state/x.h\"|fail"
    "platform/files/a.cpp|#include \"platform/sdl/x.h\"|fail"
    "platform/devices/a.cpp|#include \"platform/emulation/x.h\"|fail"
    "platform/devices/a.cpp|#include \"platform/files/x.h\"|fail"
    "platform/files/a.cpp|#include \"platform/devices/x.h\"|fail"
    "platform/emulation/a.cpp|#include \"platform/sdl/x.h\"|fail"
    "platform/emulation/a.cpp|#include \"platform/files/x.h\"|fail"
    "platform/sdl/a.cpp|#include \"gfx/x.h\"|fail"
    "platform/sdl/a.cpp|#include \"platform/scripted/x.h\"|fail"
    "platform/web/a.cpp|#include \"app/screens/x.h\"|fail"
    "platform/web/main.cpp|#include \"app/screens/x.h\"|fail"
    "platform/a.h|#pragma once|fail"
    "app/a.cpp|#pragma once|fail"
    "app/commands/a.cpp|#include \"app/screens/x.h\"|pass"
    "app/screens/a.cpp|#include \"platform/emulation/x.h\"|fail"
    "gfx/a.cpp|#include \"platform/emulation/x.h\"|fail"
    "state/a.cpp|#include \"platform/scripted/x.h\"|fail"
    "app/screens/a.cpp|#include \"programs/x.h\"|fail"
    "app/screens/main.cpp|#include \"platform/sdl/x.h\"|fail"
    "tilekit/a.cpp|#include \"programs/x.h\"|fail"
    "programs/a.cpp|#include \"tilekit/x.h\"|fail"
    "programs/a.cpp|#include <SDL.h>|fail"
    "tilekit/a.cpp|#include \"app/screens/x.h\"|fail"
    "app/screens/a.cpp|#include \"platform/sdl/x.h\"|fail"
    "app/screens/a.cpp|#include \"tilekit/x.h\"|fail"
    "app/screens/a.cpp|#include \"tests/x.h\"|fail"
    "app/screens/a.cpp|#include <SDL.h>|fail"
    "colour/library_pictures.cpp|#include <SDL_image.h>|pass"
    "colour/a.cpp|#include <SDL_image.h>|fail"
    "gfx/a.cpp|  #  include \"input/x.h\"|fail"
    "state/a.cpp|#include \"state/missing.h\"|fail"
    "programs/a.cpp|#include \"platform/portal/x.h\"|pass"
    "platform/portal/a.cpp|#include \"platform/files/x.h\"|pass"
    "platform/portal/a.cpp|#include <systemd/sd-bus.h>|pass"
    "platform/portal/a.cpp|#include \"platform/sdl/x.h\"|fail"
    "platform/sdl/a.cpp|#include \"platform/portal/x.h\"|fail"
    "app/commands/a.cpp|#include \"platform/portal/x.h\"|fail"
    "app/commands/a.cpp|#include <systemd/sd-bus.h>|fail"
    "platform/sdl/a.cpp|#include <dbus/dbus.h>|fail"
    "programs/a.cpp|#include <gio/gio.h>|fail"
)
for c in "${cases[@]}"; do
    IFS='|' read -r file line want <<<"$c"
    printf '%s\n' "$line" >"$root/$file"
    if python3 "$check" "$root" >/dev/null 2>"$root/err"; then got=pass; else got=fail; fi
    if [ "$got" != "$want" ]; then
        echo "FAIL: $file with '$line': $got, expected $want"; cat "$root/err"; status=1
    fi
    rm "$root/$file"
done
exit $status
