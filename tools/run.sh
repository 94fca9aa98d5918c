#!/bin/sh
# Builds the game and the dev backend, starts the backend on 127.0.0.1:8080 (data in
# build/dev-data), writes Assets/Settings/server.json pointing at it and runs a dedicated server on
# the sample map (KCP on port 7777) until Ctrl+C, with a client window beside it where there is a
# display.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target emberveil emberveil-devbackend
# The backend's log and database hold access codes, the server key and password hashes.
umask 077
mkdir -p build/dev-data
chmod 700 build/dev-data
rm -f Assets/Settings/server.json
# The client's sample settings carry fixed access codes: a new backend takes them for the
# client's functions (the game server's are generated).
if [ ! -e build/dev-data/devbackend-settings.json ]; then
  python3 -c 'import json; c = json.load(open("content/settings/client.json"));
print(json.dumps({"AccessCodes": c["AccessCodes"]}))' >build/dev-data/devbackend-settings.json
fi
build/release/tools/devbackend/emberveil-devbackend --data build/dev-data \
  --server-settings Assets/Settings/server.json >build/dev-data/backend.log 2>&1 &
backend=$!
client=""
trap 'kill $backend $client 2>/dev/null || true' EXIT INT TERM
i=0
while [ ! -s Assets/Settings/server.json ]; do
  if ! kill -0 $backend 2>/dev/null || [ $i -ge 100 ]; then
    echo "The dev backend did not start (is port 8080 taken?); its log, build/dev-data/backend.log:" >&2
    tail -n 20 build/dev-data/backend.log >&2
    exit 1
  fi
  sleep 0.1
  i=$((i + 1))
done
echo "Dev backend: http://127.0.0.1:8080 (its access codes and log: build/dev-data/backend.log)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/release/app/emberveil client >build/dev-data/client.log 2>&1 &
  client=$!
  echo "Client: a window on the sign-in screen (close it or press Escape; its log: build/dev-data/client.log)"
else
  echo "No display, so no client window; 'build/release/app/emberveil client --offscreen --screenshot-after 60 shot.png' draws the sign-in screen into shot.png."
fi
echo "Game server: 127.0.0.1:7777 (KCP over UDP, TCP and WebSocket); clients sign in against the dev backend, then connect there."
build/release/app/emberveil server "$@"
