#!/bin/sh
# Installs the dependencies, builds everything and runs all tests (ends with CTest's summary).
set -eu
cd "$(dirname "$0")/.."
tools/setup-deps.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug
