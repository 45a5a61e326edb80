#!/usr/bin/env bash
# Installs the packages the build needs (scripts/install-deps.sh; LUMISPAN_SKIP_DEPS=1 skips it),
# then configures, builds and runs the default test suite (the "default" preset, in build/).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# Shaders are compiled afresh in every run, as on a user's first run, and nothing is written to ~/.cache.
export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
cmake --preset default
cmake --build --preset default
ctest --preset default
