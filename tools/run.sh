#!/bin/sh
# Builds the game and runs a dedicated server on the sample map until Ctrl+C.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target emberveil
exec build/release/app/emberveil server "$@"
