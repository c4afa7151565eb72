#!/usr/bin/env bash
# ./run --web's server: on the port given by --port (either spelling), on
# 8080 without it, and a usage error for a port that is none. The script
# runs in a copy of its own whose set-up and web build do nothing, over a
# site of one page, so that it neither builds nor touches the tree.
# Usage: run_web_port.sh <the run script>
set -u
root=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$root"' EXIT
mkdir -p "$root/scripts" "$root/build-web/site"
cp "$1" "$root/run"
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/setup.sh"
cp "$root/scripts/setup.sh" "$root/scripts/build_web.sh"
chmod +x "$root/run" "$root/scripts/setup.sh" "$root/scripts/build_web.sh"
echo "the site of run_web_port.sh" >"$root/build-web/site/index.html"
status=0

# A port that nothing listens on now.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# Starts ./run with the arguments, and checks that it names and serves the
# site on the port.
serves() {
    local port=$1; shift
    "$root/run" "$@" >"$root/out" 2>"$root/err" &
    server=$!
    local page=""
    for _ in $(seq 100); do
        page=$(curl -s --max-time 1 "http://127.0.0.1:$port/index.html") && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    if [ "$page" != "the site of run_web_port.sh" ] && grep -q "Address already in use" "$root/err"; then
        echo "skipped: port $port was taken meanwhile"
    elif [ "$page" != "the site of run_web_port.sh" ]; then
        echo "FAIL: ./run $* does not serve the site on port $port:"; cat "$root/out" "$root/err"; status=1
    elif ! grep -q "http://127.0.0.1:$port/" "$root/out"; then
        echo "FAIL: ./run $* does not name port $port:"; cat "$root/out"; status=1
    else
        echo "ok: ./run $* serves on $port"
    fi
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=""
}

port=$(free_port)
serves "$port" --web --port "$port"
port=$(free_port)
serves "$port" --web "--port=$port"
# The default, unless something else holds 8080 on this machine.
if ! curl -s --max-time 1 -o /dev/null http://127.0.0.1:8080/; then
    serves 8080 --web
else
    echo "skipped: port 8080 is in use here"
fi

for wrong in "--port" "--port x" "--port 0" "--port 65536" "--port 80 80" "--speed 3"; do
    # shellcheck disable=SC2086  # the words of each case
    timeout 10 "$root/run" --web $wrong >"$root/out" 2>"$root/err"
    code=$?
    if [ $code -ne 2 ] || ! grep -q "usage: ./run --web \[--port N\]" "$root/err"; then
        echo "FAIL: ./run --web $wrong: status $code, not a usage error"; cat "$root/err"; status=1
    else
        echo "ok: ./run --web $wrong is refused"
    fi
done
exit $status
