#!/usr/bin/env bash
# Builds the Windows (mingw-w64) dependencies of the Windows build into a folder of the build tree:
#   glbinding 2.1.1 from Debian's source package, static, tests and tools off;
#   GoogleTest from Debian's googletest sources (/usr/src/googletest).
# usage: cmake/windows-deps.sh [OUT_DIR]     (default: build-win/deps)
# Then configure with the "windows" preset, which looks for them there.
# Needs: cmake, ninja-build, g++-mingw-w64-x86-64-posix, dpkg-dev, googletest.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build-win/deps}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
TOOLCHAIN=$ROOT/cmake/toolchain-mingw64.cmake
JOBS=${LUMISPAN_JOBS:-4}
GLBINDING_VERSION=2.1.1

log() { printf '[windows-deps %4ss] %s\n' "$SECONDS" "$*"; }

# --- apt source entries for the source packages, derived from the machine's own apt sources -------
# Each "deb" entry becomes a "deb-src" entry with the same archive, suites, components and keys.
# They live in a private apt state inside OUT, so the machine's apt configuration is left alone.
derive_src_entries() {
  local dst=$1 f
  mkdir -p "$dst"
  : > "$dst/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >> "$dst/sources.list"
  done
  mkdir -p "$dst/sources.list.d"
  : > "$dst/sources.list.d/src.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: keep each enabled stanza whose Types has "deb", with Types replaced.
    awk '
      function flush() {
        if (n > 0 && isdeb && !disabled) {
          for (i = 1; i <= n; i++) print lines[i]
          print ""
        }
        n = 0; isdeb = 0; disabled = 0
      }
      /^#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      tolower($1) == "types:" {
        for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1
        lines[++n] = "Types: deb-src"; next
      }
      tolower($1) == "enabled:" && tolower($2) == "no" { disabled = 1 }
      { lines[++n] = $0 }
      END { flush() }
    ' "$f" >> "$dst/sources.list.d/src.sources"
  done
  if ! grep -q . "$dst/sources.list" "$dst/sources.list.d/src.sources"; then
    echo "no apt 'deb' entries found to derive source entries from" >&2
    return 1
  fi
}

fetch_glbinding_source() {
  local apt=$OUT/apt
  derive_src_entries "$apt/etc"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  local opts=(
    -o "Dir::Etc::SourceList=$apt/etc/sources.list"
    -o "Dir::Etc::SourceParts=$apt/etc/sources.list.d"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o "APT::Sandbox::User=$(id -un)"
    -q
  )
  log "apt-get update (source entries only, private state in $apt)"
  apt-get "${opts[@]}" update
  rm -rf "$OUT/src" && mkdir -p "$OUT/src"
  log "apt-get source glbinding"
  (cd "$OUT/src" && apt-get "${opts[@]}" source glbinding)
  local dir
  dir=$(find "$OUT/src" -mindepth 1 -maxdepth 1 -type d -name 'glbinding-*' | head -n 1)
  if [ -z "$dir" ] || [ "$(basename "$dir")" != "glbinding-$GLBINDING_VERSION" ]; then
    echo "expected the glbinding $GLBINDING_VERSION sources, got '${dir:-nothing}'" >&2
    return 1
  fi
}

build_glbinding() {
  local src=$OUT/src/glbinding-$GLBINDING_VERSION
  rm -rf "$OUT/glbinding-build" "$OUT/glbinding"
  cmake -S "$src" -B "$OUT/glbinding-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$OUT/glbinding" \
    -DBUILD_SHARED_LIBS=OFF \
    -DOPTION_BUILD_TESTS=OFF -DOPTION_BUILD_TOOLS=OFF -DOPTION_BUILD_EXAMPLES=OFF \
    -DOPTION_BUILD_DOCS=OFF -DOPTION_BUILD_GPU_TESTS=OFF
  cmake --build "$OUT/glbinding-build" -j "$JOBS"
  cmake --install "$OUT/glbinding-build"
}

build_googletest() {
  local src=/usr/src/googletest
  if [ ! -f "$src/CMakeLists.txt" ]; then
    echo "$src is missing: install Debian's googletest package" >&2
    return 1
  fi
  rm -rf "$OUT/googletest-build" "$OUT/googletest"
  cmake -S "$src" -B "$OUT/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$OUT/googletest" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  cmake --build "$OUT/googletest-build" -j "$JOBS"
  cmake --install "$OUT/googletest-build"
}

if [ ! -f "$OUT/glbinding/.built" ]; then
  fetch_glbinding_source
  build_glbinding
  touch "$OUT/glbinding/.built"
else
  log "glbinding already built in $OUT/glbinding"
fi
if [ ! -f "$OUT/googletest/.built" ]; then
  build_googletest
  touch "$OUT/googletest/.built"
else
  log "GoogleTest already built in $OUT/googletest"
fi
log "done: $OUT"
