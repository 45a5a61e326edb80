#!/usr/bin/env bash
# The concurrent render tests under ThreadSanitizer: configure and build the tsan preset, then run
# the render_concurrency program (two host threads rendering at once through the module) and the
# render-road tests. Races that go through an OpenGL call are invisible to TSan; the GL mutex has a
# test of its own (unit_source_render_utils).
set -euo pipefail
cd "$(dirname "$0")/.."

export MESA_SHADER_CACHE_DISABLE=true
# Mesa's llvmpipe and libobjc are not instrumented: their own threads' accesses are not reported.
# The suppressions' path is quoted for the option parser: the clone's path may hold blanks.
export TSAN_OPTIONS="ignore_noninstrumented_modules=1:second_deadlock_stack=1:halt_on_error=1:suppressions='$PWD/tests/support/tsan.supp'"

cmake --preset tsan
cmake --build --preset tsan -j4 --target render_concurrency render_frames Lumispan
ctest --preset tsan -L render
