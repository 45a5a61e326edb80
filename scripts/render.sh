#!/usr/bin/env bash
# Renders one 8-bit frame of the built-in test image through the built module with the stand-in
# host: a linear gradient from orange on the left toward blue on the right, with an opacity that
# falls from full to 20 %. Installs the packages (scripts/install-deps.sh; LUMISPAN_SKIP_DEPS=1
# skips it), configures (the "default" preset, in build/) and builds what the render needs.
#
#   scripts/render.sh [OUT.png]      default: out.png in the current folder
set -euo pipefail
out="$(realpath -m -- "${1:-out.png}")"
cd "$(dirname "$0")/.."

scripts/install-deps.sh
export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
# Configured on every run: cheap once configured, and a configure that failed before, or one that
# ran before a package was installed, is done again rather than leaving build/ broken.
cmake --preset default
cmake --build --preset default --target lumispan-host
build/host/cli/lumispan-host render --out "$out" \
  --gradient "Gradient t 0 linear r 1 g 0.5 b 0 a 1 t 1 linear r 0.1 g 0.2 b 0.9 a 1" \
  --ramp "Ramp all line t 0 v 1 t 1 v 0.2"
echo "render: wrote $out"
