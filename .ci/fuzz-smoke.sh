#!/usr/bin/env bash
# Fuzz smoke run: builds the libFuzzer targets (preset fuzz, clang) and runs each one for a short,
# bounded time from its seed corpus in tests/fuzz/corpus/<target>/. A crash, a leak, a sanitizer
# report or a broken check fails the run; the input that did it is left in
# build-fuzz/fuzz-artifacts/ (add it to the target's corpus as a regression case once fixed).
# FUZZ_SECONDS sets the time per target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-30}"
targets=(gradient_unflatten gradient_scan ramp_unflatten ramp_scan text_cells)

cmake --preset fuzz
cmake --build --preset fuzz

# A small quarantine keeps the memory of a long run flat (the default one fills up to 256 MB).
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:quarantine_size_mb=32
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

artifacts=build-fuzz/fuzz-artifacts
mkdir -p "$artifacts"
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus in the build tree; the seed corpus in the repo is only read.
  work="build-fuzz/fuzz-work/$target"
  mkdir -p "$work"
  dict=()
  if [ -f "tests/fuzz/$target.dict" ]; then dict=(-dict="tests/fuzz/$target.dict"); fi
  echo "== fuzz $target for ${seconds}s"
  "build-fuzz/tests/fuzz/fuzz_$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "${dict[@]}" \
    "$work" "tests/fuzz/corpus/$target"
done
echo "fuzz smoke: ${#targets[@]} targets, ${seconds}s each, no failure"
