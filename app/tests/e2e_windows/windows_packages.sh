#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# windows_packages.sh <cpack> <build dir> <output dir>
#
# Makes the Windows packages of a built tree with CPack and checks them:
# the ZIP holds exactly the program and the README, and the installer is a
# 64-bit Windows program (makensis makes a 32-bit one unless told, which a
# 64-bit-only Wine runs without installing anything).
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <cpack> <build dir> <output dir>" >&2; exit 2; }
cpack=$1
build=$2
out=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
"$cpack" --config "$build/CPackConfig.cmake" -G "ZIP;NSIS" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }

zip=$(find "$out" -maxdepth 1 -name 'kmw417-*-win64.zip')
installer=$(find "$out" -maxdepth 1 -name 'kmw417-*-win64.exe')
[ -n "$zip" ] || fail "no ZIP in $out"
[ -n "$installer" ] || fail "no installer in $out"

top=$(basename "$zip" .zip)
files=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$top/README.md" "$top/bin/kmw417.exe")
[ "$files" = "$expected" ] || fail "the ZIP should hold the program and the README, it holds:"$'\n'"$files"
echo "-- $(basename "$zip"): $(paste -sd' ' <<<"$files")"

kind=$(file -b "$installer")
grep -q '^PE32+ executable (GUI) x86-64' <<<"$kind" || fail "the installer is not a 64-bit Windows program: $kind"
echo "-- $(basename "$installer"): $kind"
echo "PASS: Windows packages"
