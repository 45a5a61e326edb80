#!/usr/bin/env bash
# CI for the Windows build: install the cross compilers, Wine, Xvfb and Mesa; build glbinding and
# GoogleTest for Windows into build-win/deps; cross-build the tree with the "windows" preset; run
# its tests under Wine (one Xvfb and one wineserver for the whole ctest run).
set -euo pipefail
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -q
# wine64 runs the programs; winex11 loads the X and GL libraries listed after it at run time
# (they are only recommended by Wine, and this installs no recommended packages).
# g++ builds the PiPL generator, which runs on this machine during the cross-build.
$SUDO apt-get install -y -q --no-install-recommends \
  cmake ninja-build dpkg-dev googletest g++ \
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  wine64 xvfb \
  libgl1 libglx-mesa0 libgl1-mesa-dri libxrender1 libxext6 libxrandr2 libxi6 libxcursor1 \
  libxcomposite1 libxfixes3 libxinerama1 libxxf86vm1

export MESA_SHADER_CACHE_DISABLE=true
STATE=build-win/wine
# Whatever happens, leave no Wine or Xvfb process of this run behind.
trap 'cmake/wine-run.sh "$STATE" --stop || true' EXIT

time cmake/windows-deps.sh build-win/deps
time cmake --preset windows
time cmake --build --preset windows -j 4
time ctest --preset windows
