#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# subsystem_version.sh <objdump> <program.exe> <package.zip>
#
# The program as built and as the ZIP ships it declares subsystem version
# 6.0 (Windows Vista) in its PE header: below 6.0 Windows gives a program
# some border metrics in their legacy form. A tree configured before the
# toolchain file asked for it keeps the linker's default in its cache:
# configure it again from an empty folder.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <objdump> <program.exe> <package.zip>" >&2; exit 2; }
objdump=$1
program=$2
package=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/kmw417-subsystem-XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
check() {
  local name=$1 file=$2 headers major minor
  headers=$("$objdump" -p "$file")
  major=$(sed -n 's/^MajorSubsystemVersion[[:space:]]*//p' <<<"$headers")
  minor=$(sed -n 's/^MinorSubsystemVersion[[:space:]]*//p' <<<"$headers")
  echo "$name: subsystem version $major.$minor"
  if [ "$major.$minor" != "6.0" ]; then
    echo "FAIL: $name declares subsystem version '$major.$minor', not 6.0" >&2
    failures=$((failures + 1))
  fi
}

check "$(basename "$program") as built" "$program"
unzip -q -d "$work" "$package"
mapfile -t shipped < <(find "$work" -iname '*.exe')
[ "${#shipped[@]}" -eq 1 ] || { echo "FAIL: $package holds ${#shipped[@]} programs, not one" >&2; exit 1; }
check "$(basename "${shipped[0]}") in $(basename "$package")" "${shipped[0]}"
[ "$failures" -eq 0 ]
