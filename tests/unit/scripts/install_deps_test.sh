#!/usr/bin/env bash
# scripts/install-deps.sh against a dpkg database of the test's own (DPKG_ADMINDIR) and an apt-get
# and a sudo that only write down what they were asked: which packages count as installed.
#
#   install_deps_test.sh SOURCE_DIR
set -euo pipefail
script="$1/scripts/install-deps.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/admin/info" "$work/admin/updates"
printf '#!/bin/sh\necho "apt-get $*" >>"$APT_LOG"\n' >"$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/apt-get" "$work/bin/sudo"
echo i386 >"$work/admin/arch"  # a foreign architecture, as dpkg --add-architecture leaves it
: >"$work/admin/available"
export PATH="$work/bin:$PATH" DPKG_ADMINDIR="$work/admin" APT_LOG="$work/apt.log" LUMISPAN_SKIP_DEPS=0

# The packages the script looks for: with none installed, it asks apt for all of them.
: >"$work/admin/status"
: >"$APT_LOG"
"$script" >/dev/null
read -r -a packages <<<"$(sed -n 's/^apt-get install .*--no-install-recommends //p' "$APT_LOG")"
[ ${#packages[@]} -gt 1 ] || { echo "FAIL: no package list from $script"; exit 1; }
first="${packages[0]}"

stanza() {  # name architecture status
  printf 'Package: %s\nStatus: %s\nArchitecture: %s\nMulti-Arch: same\nVersion: 1\n' "$1" "$3" "$2"
  printf 'Maintainer: test\nDescription: test\n\n'
}

failures=0
# Each case: what dpkg knows of the first package (lines of "architecture|status"), and whether the
# script must then ask apt for it. Every other package is installed for amd64 only.
check() {  # name expect-install dpkg-lines...
  local name="$1" expect="$2"
  shift 2
  {
    for package in "${packages[@]:1}"; do stanza "$package" amd64 "install ok installed"; done
    for line in "$@"; do stanza "$first" "${line%%|*}" "${line#*|}"; done
  } >"$work/admin/status"
  : >"$APT_LOG"
  if ! output="$("$script" 2>&1)"; then
    echo "FAIL: $name: the script failed: $output"
    failures=$((failures + 1))
    return
  fi
  local expected=""
  if [ "$expect" = install ]; then
    expected="$(printf 'apt-get update -q\napt-get install -y -q --no-install-recommends %s' "$first")"
  fi
  if [ "$(cat "$APT_LOG")" != "$expected" ]; then
    echo "FAIL: $name: apt was asked for:"
    sed 's/^/    /' "$APT_LOG"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

check "installed for amd64 only" none "amd64|install ok installed"
check "installed for amd64 and i386" none "amd64|install ok installed" "i386|install ok installed"
check "installed for amd64, known for i386" none "amd64|install ok installed" "i386|install ok not-installed"
check "known for i386, installed for amd64" none "i386|deinstall ok config-files" "amd64|install ok installed"
check "removed, its configuration kept" install "amd64|deinstall ok config-files"
check "known for two architectures, installed for none" install "amd64|install ok not-installed" "i386|install ok not-installed"
check "unknown to dpkg" install
exit $((failures > 0))
