#!/bin/sh
# Starts the dev backend and a dedicated server from a settings file pointing at it, the way the
# README's run command does, and checks that the server loads its world and listens.
set -eu
server=$1 backend=$2 source=$3
pid=
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
ln -s "$source/content" "$work/content"
cd "$work"

# Without its settings file the server says so and ends with an error instead of idling.
if "$server" server --frames 25 >"$work/nosettings.log" 2>&1; then
  cat "$work/nosettings.log"; exit 1
fi
grep -q "Settings file not found on path: $work/Assets/Settings/server.json" "$work/nosettings.log"

"$backend" --data "$work/data" --port 0 --server-settings "$work/Assets/Settings/server.json" \
  --game-port 0 >"$work/backend.log" 2>&1 &
pid=$!
i=0
while [ ! -s "$work/Assets/Settings/server.json" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
"$server" server --frames 25 >"$work/server.log" 2>&1 || { cat "$work/server.log"; exit 1; }
cat "$work/server.log"
grep -q "Loaded map 'sample'" "$work/server.log"
grep -q "World: 1 maps loaded" "$work/server.log"
grep -q "Settings loaded for server id: 1" "$work/server.log"
grep -q "Server listening on " "$work/server.log"
