#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# windows_packages.sh <cpack> <build dir> <output dir> <win32|win64> <objcopy>
#
# Makes the Windows packages of a built tree with CPack and checks them:
# the ZIP holds exactly the program, LICENSE.txt (the project's licence)
# and the users' README.txt, both with CR LF line ends; the program in it is
# stripped, with a debug link that names the build tree's kmw417.debug and
# matches its checksum, and that file holds every debug section of the
# program as built; the installer is a Windows program for the same
# processor as the program (makensis makes a 32-bit one unless told), and
# its script gives the pages the product's name and version as their
# branding line and a welcome text of its own. Then it makes, from the same
# tree, the installer of release 1.0.0 (its script, installer_1_0_0/, with
# version 1.0.0), over whose installation installer_case.py installs
# this one: <output dir>/release-1.0.0/kmw417-1.0.0-<win32|win64>.exe.
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 <cpack> <build dir> <output dir> <win32|win64> <objcopy>" >&2; exit 2; }
cpack=$1
build=$2
out=$3
system=$4
objcopy=$5
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
# shellcheck source=app/tests/e2e_windows/text_files.sh
source "$(dirname "$0")/text_files.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

case "$system" in
  win64) program_kind='PE32+ executable (GUI) x86-64' ;;
  win32) program_kind='PE32 executable (GUI) Intel 80386' ;;
  *) fail "unknown system $system" ;;
esac

rm -rf "$out"
mkdir -p "$out"
"$cpack" --config "$build/CPackConfig.cmake" -G "ZIP;NSIS" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
zip="$out/kmw417-$version-$system.zip"
installer=${zip%.zip}.exe
[ -f "$zip" ] || fail "no $(basename "$zip") in $out: $(ls "$out" | paste -sd' ')"
[ -f "$installer" ] || fail "no $(basename "$installer") in $out"

top=$(basename "$zip" .zip)
files=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$top/LICENSE.txt" "$top/README.txt" "$top/bin/kmw417.exe")
[ "$files" = "$expected" ] || fail "the ZIP should hold the program, LICENSE.txt and README.txt, it holds:"$'\n'"$files"
echo "-- $(basename "$zip"): $(paste -sd' ' <<<"$files")"

unpacked="$out/unpacked"
unzip -q "$zip" -d "$unpacked"
# Notepad before Windows 10 1809 shows a text with LF line ends alone as one
# line.
for text in LICENSE.txt README.txt; do
  crlf_lines "$unpacked/$top/$text" || fail "$text in the ZIP does not end every line with CR LF: $(file -b "$unpacked/$top/$text")"
done
tr -d '\r' <"$unpacked/$top/LICENSE.txt" | cmp -s - "$source_dir/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"
tr -d '\r' <"$unpacked/$top/README.txt" | cmp -s - "$source_dir/resources/windows/README.txt" ||
  fail "README.txt is not resources/windows/README.txt"
echo "-- LICENSE.txt and README.txt: the sources' texts, every line ending in CR LF"
grep -q 'MIT licence' "$unpacked/$top/README.txt" || fail "README.txt does not name the licence"
grep -q 'bin\\kmw417.exe' "$unpacked/$top/README.txt" || fail "README.txt does not say how to start the program"

exe="$unpacked/$top/bin/kmw417.exe"
kind=$(file -b "$exe")
grep -qF "$program_kind" <<<"$kind" || fail "the program is not a $system GUI program: $kind"
sections=$("${objcopy%objcopy}objdump" -h "$exe" | awk '$1 ~ /^[0-9]+$/ {print $2}')
! grep -q '^\.debug' <<<"$sections" || fail "the packaged program keeps debug sections: $(paste -sd' ' <<<"$sections")"
grep -qx '\.gnu_debuglink' <<<"$sections" || fail "the packaged program has no debug link"
"$objcopy" --dump-section .gnu_debuglink="$out/debuglink" "$exe" "$out/scratch.exe"
link_name=$(tr -d '\0' <"$out/debuglink" | head -c 12)
[ "$link_name" = kmw417.debug ] || fail "the debug link names \"$link_name\", not kmw417.debug"
debug_file="$build/app/kmw417.debug"
[ -f "$debug_file" ] || fail "no $debug_file in the build tree"
# The link's last four bytes are the CRC-32 of the debug file, the one
# that gzip puts at the end of its output.
link_crc=$(tail -c 4 "$out/debuglink" | od -An -tx4 | tr -d ' ')
file_crc=$(gzip -c "$debug_file" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ')
[ "$link_crc" = "$file_crc" ] || fail "the debug link's checksum $link_crc is not that of $debug_file ($file_crc)"
# Every debug section of the program as built is in the debug file.
debug_sections() { "${objcopy%objcopy}objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ && $2 ~ /^\.debug/ {print $2}' | sort; }
built_debug=$(debug_sections "$build/app/kmw417.exe")
kept_debug=$(debug_sections "$debug_file")
# A Release build has none: then the debug file holds the symbols alone.
[ -n "$built_debug" ] || echo "-- this build type gives the program no debug sections"
missing_debug=$(comm -23 <(echo "$built_debug") <(echo "$kept_debug"))
[ -z "$missing_debug" ] || fail "$debug_file lacks the program's $(paste -sd' ' <<<"$missing_debug")"
echo "-- bin/kmw417.exe: $(stat -c %s "$exe") bytes, stripped; debug link to kmw417.debug ($(stat -c %s "$debug_file") bytes, CRC $file_crc)"

kind=$(file -b "$installer")
[[ "$kind" == "$program_kind"* ]] || fail "the installer is not a $system Windows program: $kind"
echo "-- $(basename "$installer"): $kind"

# The installer's pages as its script gives them: the product and version
# under every page, not makensis's own name and version; the welcome page
# says what this installation does. installer_case.py reads both off
# the page that the installer shows.
script="$out/_CPack_Packages/$system/NSIS/project.nsi"
[ -f "$script" ] || fail "no installer script $script"
grep -qxF "BrandingText \"KMW417 $version\"" "$script" ||
  fail "the installer script has no BrandingText \"KMW417 $version\": $(grep -i branding "$script" || echo none)"
welcome=$(grep '^!define MUI_WELCOMEPAGE_TEXT ' "$script") || fail "the installer script keeps the stock welcome text"
grep -qF "Setup will install KMW417 $version for you alone" <<<"$welcome" || fail "the welcome text does not say what is installed: $welcome"
! grep -qiE 'reboot|restart|system files' <<<"$welcome" || fail "the welcome text speaks of system files or rebooting: $welcome"
echo "-- installer script: BrandingText \"KMW417 $version\", a welcome text of its own"

# Release 1.0.0's installer, made from this tree with that release's script.
old="$out/release-1.0.0"
"$cpack" --config "$build/CPackConfig.cmake" -G NSIS -B "$old" \
  -D CPACK_MODULE_PATH="$(dirname "$0")/installer_1_0_0" -D CPACK_PACKAGE_VERSION=1.0.0 \
  -D CPACK_KMW417_VERSION_QUAD=1.0.0.0 -D CPACK_PACKAGE_FILE_NAME="kmw417-1.0.0-$system" >"$old.log" 2>&1 ||
  { cat "$old.log" >&2; fail "cpack failed on release 1.0.0's installer script"; }
[ -f "$old/kmw417-1.0.0-$system.exe" ] || fail "no kmw417-1.0.0-$system.exe in $old"
# shellcheck disable=SC2016  # the script's own text, not ours to expand
grep -qF 'CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall.lnk"' "$old/_CPack_Packages/$system/NSIS/project.nsi" ||
  fail "release 1.0.0's installer script was not the one used"
echo "-- release 1.0.0's installer: $old/kmw417-1.0.0-$system.exe"
echo "PASS: Windows packages"
