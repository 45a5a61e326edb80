#!/usr/bin/env bash
# Runs the Windows build's programs under Wine (the cross-build's CMAKE_CROSSCOMPILING_EMULATOR).
#
#   wine-run.sh STATE_DIR PROGRAM.exe [ARGS...]   run one program
#   wine-run.sh STATE_DIR --start                 start a session: one Xvfb and a persistent
#                                                 wineserver, used by every program until --stop
#   wine-run.sh STATE_DIR --stop                  end the session (wineserver -k, then the Xvfb)
#
# STATE_DIR (inside the build tree) holds the Wine prefix, made with `wineboot --init` on first use,
# and the session's files. ctest starts and stops the session around the tests (a test fixture).
# Outside a session a program runs without an X display: enough for console programs and for
# listing test cases at build time, not for anything that opens a window or an OpenGL context.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 STATE_DIR (--start | --stop | PROGRAM.exe [ARGS...])" >&2
  exit 2
fi
STATE=$1
shift
mkdir -p "$STATE"
STATE=$(cd "$STATE" && pwd)

export WINEPREFIX=$STATE/prefix
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono, no Gecko, no desktop menu entries; and no debugger: when a program crashes, winedbg
# would show a crash dialog on the display (the test then hangs until its timeout) or, without
# one, end the program with exit code 0, so a crash would pass. Without it the program ends with
# the exception code (0xc0000005 shows as exit code 5) after Wine's one-line report.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
export MESA_SHADER_CACHE_DISABLE=true

find_tool() {
  local t
  for t in "$@"; do
    if command -v "$t" > /dev/null 2>&1; then command -v "$t"; return 0; fi
  done
  echo "wine-run.sh: none of $* found (install wine64)" >&2
  return 1
}
WINE=$(find_tool /usr/lib/wine/wine64 wine64)
WINESERVER=$(find_tool /usr/lib/wine/wineserver64 wineserver)
export WINESERVER  # the loader starts this same server when none runs

# Wine runs without address-space randomisation: Debian's Wine has no preloader to keep the
# addresses Wine needs free, and now and then a randomised mapping takes one ("failed to map the
# shared user data"), so the program never starts and exits with 1 and no output.
run_wine() { setarch "$(uname -m)" -R "$WINE" "$@"; }

# The prefix is made once, by whichever caller comes first; the others wait for it.
ensure_prefix() {
  [ -f "$WINEPREFIX/.lumispan-ready" ] && return 0
  exec 8> "$STATE/prefix.lock"
  flock 8
  if [ ! -f "$WINEPREFIX/.lumispan-ready" ]; then
    rm -rf "$WINEPREFIX"
    env -u DISPLAY setarch "$(uname -m)" -R "$WINE" wineboot --init > "$STATE/wineboot.log" 2>&1 || {
      cat "$STATE/wineboot.log" >&2
      return 1
    }
    "$WINESERVER" -w
    touch "$WINEPREFIX/.lumispan-ready"
  fi
  flock -u 8
  exec 8>&-
}

session_xvfb_alive() {
  local pid
  [ -s "$STATE/xvfb.pid" ] && [ -s "$STATE/display" ] || return 1
  pid=$(cat "$STATE/xvfb.pid")
  [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' < "/proc/$pid/cmdline" | grep -q "^Xvfb "
}

start_session() {
  ensure_prefix
  if session_xvfb_alive; then return 0; fi
  rm -f "$STATE/display" "$STATE/xvfb.pid"
  # A wineserver left from programs run outside the session (test listing at build time) knows
  # no display; let it end (it lingers a few seconds) before the session's own one starts.
  timeout 20 "$WINESERVER" -w || "$WINESERVER" -k 2> /dev/null || true
  # Xvfb picks a free display itself and writes its number to fd 3 once it accepts clients.
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3> "$STATE/display" < /dev/null > "$STATE/xvfb.log" 2>&1 &
  echo $! > "$STATE/xvfb.pid"
  local i
  for i in $(seq 100); do
    if [ -s "$STATE/display" ] && grep -q '[0-9]' "$STATE/display"; then break; fi
    if ! kill -0 "$(cat "$STATE/xvfb.pid")" 2> /dev/null; then break; fi
    sleep 0.1
  done
  if ! grep -q '[0-9]' "$STATE/display" 2> /dev/null; then
    echo "wine-run.sh: Xvfb did not start" >&2
    cat "$STATE/xvfb.log" >&2
    return 1
  fi
  # One wineserver for the whole session, so programs start quickly one after another.
  # (Its output goes to a file: ctest would wait for a daemon that keeps the test's pipes open.)
  "$WINESERVER" -p < /dev/null > "$STATE/wineserver.log" 2>&1
  # Wine's own background processes (services, the desktop's explorer, ...) start with the first
  # program of a session and keep its output open for as long as they live; start them here with
  # no output, or ctest would wait on the first test until the session ends.
  DISPLAY=:$(tr -dc 0-9 < "$STATE/display") run_wine cmd /c exit < /dev/null > /dev/null 2>&1
  echo "Wine session: DISPLAY=:$(tr -dc 0-9 < "$STATE/display"), WINEPREFIX=$WINEPREFIX"
}

stop_session() {
  if [ -d "$WINEPREFIX" ]; then "$WINESERVER" -k 2> /dev/null || true; fi
  if session_xvfb_alive; then
    local pid
    pid=$(cat "$STATE/xvfb.pid")
    kill "$pid" 2> /dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  fi
  rm -f "$STATE/display" "$STATE/xvfb.pid"
}

case "$1" in
  --start) start_session ;;
  --stop) stop_session ;;
  *)
    ensure_prefix
    if session_xvfb_alive; then
      export DISPLAY=:$(tr -dc 0-9 < "$STATE/display")
    else
      unset DISPLAY
    fi
    exec setarch "$(uname -m)" -R "$WINE" "$@"
    ;;
esac
