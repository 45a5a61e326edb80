#!/usr/bin/env bash
# Installs the Debian packages that the default build and its tests need. Packages already
# installed are left alone; when every one is there, apt is not run at all (and no root is needed).
# Runs apt-get as root, or through sudo for another user.
#
#   scripts/install-deps.sh [PACKAGE...]    also installs the packages named (CI's extras)
#   LUMISPAN_SKIP_DEPS=1                    skips this step (the packages come from elsewhere)
set -euo pipefail

packages=(
  # Compilers and build tools.
  build-essential cmake ninja-build pkg-config
  # The tests and the benchmarks.
  libgtest-dev libgmock-dev libbenchmark-dev
  # The Windows resource compiler: a test compiles Resources/Lumispan.rc and reads the PiPL back.
  binutils-mingw-w64-x86-64
  # The renderer, headless: glbinding, EGL and Mesa (llvmpipe).
  libglbinding-dev libegl-dev libopengl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  # The macOS context code, built here against our AppKit/CGL stand-in.
  gobjc++ libgnustep-base-dev
  # lumispan-host: PNG and EXR files of its render command, cairo for drawing the custom controls.
  libpng-dev libopenexr-dev libcairo2-dev
)
packages+=("$@")

if [ "${LUMISPAN_SKIP_DEPS:-0}" = 1 ]; then
  echo "install-deps: skipped (LUMISPAN_SKIP_DEPS=1)"
  exit 0
fi
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "install-deps: no dpkg/apt here. Install these Debian packages or their equivalents, then" >&2
  echo "run again with LUMISPAN_SKIP_DEPS=1: ${packages[*]}" >&2
  exit 1
fi

# dpkg-query prints one status for each architecture that dpkg knows the name for (a library
# installed for amd64 may be known for i386 too, installed or not): installed when any one is.
missing=()
for package in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null || true)"
  if ! grep -qx installed <<<"$status"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} = 0 ]; then
  echo "install-deps: the ${#packages[@]} packages are installed"
  exit 0
fi

sudo=()
if [ "$(id -u)" != 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: not root and no sudo; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
# sudo resets the environment, so the frontend goes through env.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
