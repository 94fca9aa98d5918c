#!/bin/sh
# Installs the Debian 12 packages the build, the tests and the game need.
set -eu
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# xvfb and xauth give the client's window tests a display; Mesa's GL drivers give SDL's accelerated
# renderer something to run on there. curl and openssl drive the test sign-in provider's script.
$SUDO apt-get install -y -qq --no-install-recommends \
  g++ cmake ninja-build pkg-config git clang libclang-rt-14-dev \
  nlohmann-json3-dev libbox2d-dev libasio-dev libssl-dev libcurl4-openssl-dev \
  libcpp-httplib-dev libsqlite3-dev libfmt-dev libspdlog-dev \
  zlib1g-dev libzstd-dev libpugixml-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libwebsockets-dev \
  libsecret-1-dev \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core \
  xvfb xauth libgl1-mesa-dri \
  python3 curl openssl
