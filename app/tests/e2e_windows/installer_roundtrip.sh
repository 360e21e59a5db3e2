#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# installer_roundtrip.sh <state dir> <installer.exe> <win_probe.exe> <version> <1.0.0 installer.exe>
#
# The Windows installer's whole life under Wine, in the session that
# the harness prepared (tests/harness/session.py). The installer and its uninstaller ask for no
# elevation in their manifests and carry the version in their version
# resources. Its pages, as a user who starts it sees them, welcome with a
# text that says what this installation does, and name the product and
# version under the page; cancelled, it installs nothing. A silent install
# (/S) puts the program, its licence and README (both with CR LF line ends),
# the uninstaller and one Start-menu shortcut, to the program, into the
# user's own folders, and the user's entry under the installed programs
# (HKCU) in place, with nothing for the whole machine; the installed program
# carries its version resource, starts, shows its window and closes with
# status 0; the silent uninstall, started as the entry's
# QuietUninstallString says, leaves nothing of it behind. Then the same over
# an installation of release 1.0.0 (made by windows_packages.sh with that
# release's installer script), which had an "Uninstall" shortcut beside the
# program's: the installation over it leaves the program's shortcut alone
# in the Start-menu folder, and its uninstall leaves nothing behind.
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 <state dir> <installer.exe> <win_probe.exe> <version> <1.0.0 installer.exe>" >&2; exit 2; }
installer=$2
version=$4
installer_1_0_0=$5
# shellcheck source=app/tests/e2e_windows/wine_e2e_lib.sh
source "$(dirname "$0")/wine_e2e_lib.sh"
# shellcheck source=app/tests/e2e_windows/text_files.sh
source "$(dirname "$0")/text_files.sh"
wine_e2e_init "$1" "$3"

readonly kCaption='KMW417, Units. Vers:16 May 16'
readonly kUninstallKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KMW417'
readonly kMachineUninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KMW417'
drive_c=$WINEPREFIX/drive_c
version_quad="$version.0"

wine_cmd() { env LANG="$SESSION_LOCALE" LC_ALL="$SESSION_LOCALE" "$SESSION_WINE" "$@" </dev/null 2>>"$E2E_TMP/wine.log"; }

# The user's folders as Windows names them, and where they are on drive C:.
windows_folder() { wine_cmd cmd /c echo "%$1%" | tr -d '\r'; }
local_app_data=$(windows_folder LOCALAPPDATA)
app_data=$(windows_folder APPDATA)
windows_install_dir="$local_app_data\Programs\kmw417"
unix_path() { local p=${1#[Cc]:}; printf '%s%s' "$drive_c" "${p//\\//}"; }
install_dir=$(unix_path "$windows_install_dir")
start_menu=$(unix_path "$app_data\Microsoft\Windows\Start Menu\Programs\kmw417")
case "$windows_install_dir" in
  [Cc]:\\users\\*) ;;
  *) e2e_fail "the user's programs folder is not under C:\users: $windows_install_dir" ;;
esac

# The manifest's requested execution level of a program.
execution_level() {
  probe manifest "$1" | grep -o 'requestedExecutionLevel[^>]*level="[A-Za-z]*"' | sed 's/.*level="//; s/"$//'
}
# The version resource as win_probe reads it, checked against the version.
expect_version_resource() {
  local exe=$1 found line
  found=$(probe version "$exe") || e2e_fail "no version resource in $exe: $found"
  for line in "fixed=$version_quad $version_quad" "ProductVersion=$version_quad" "FileVersion=$version_quad" \
    "ProductName=KMW417" "CompanyName=The KMW417 authors" "LegalCopyright=Copyright (c) 2026 The KMW417 authors. MIT licence." \
    "$2"; do
    grep -qxF "$line" <<<"$found" || e2e_fail "the version resource of $(basename "$exe") lacks \"$line\":"$'\n'"$found"
  done
}

level=$(execution_level "$installer")
[ "$level" = asInvoker ] || e2e_fail "the installer's manifest asks for execution level \"$level\", not asInvoker"
expect_version_resource "$installer" "FileDescription=KMW417 $version installer"
e2e_note "the installer: execution level asInvoker, version resource $version_quad"

# Everything on drive C: outside Wine's own folder and the temporary
# folders (where the uninstaller runs a copy of itself from).
snapshot_files() {
  (cd "$drive_c" && find . -path ./windows -prune -o -ipath '*/temp' -prune -o -print | sort)
}

# The uninstall entry as reg.exe prints it, empty when there is none.
uninstall_entry() {
  local listing
  if listing=$(wine_cmd reg query "$kUninstallKey" 2>/dev/null); then tr -d '\r' <<<"$listing"; fi
}

# expect_start_menu <shortcut>...: the Start-menu folder holds exactly these.
expect_start_menu() {
  local found
  found=$(cd "$start_menu" 2>/dev/null && find . -mindepth 1 -printf '%P\n' | sort | paste -sd' ')
  [ "$found" = "$*" ] || e2e_fail "the Start-menu folder should hold $*, it holds: ${found:-nothing}"
}

[ -n "$(uninstall_entry)" ] && e2e_fail "the uninstall entry exists before the installation"
snapshot_files >"$E2E_TMP/before"

# The pages as a user sees them: the welcome page, then (Enter, Next) the
# licence page, whose branding line under the page is the one every later
# page shows; the welcome page shows none. Esc and Yes in the question that
# follows cancel, with status 1.
e2e_note "starting $(basename "$installer") as a user does"
e2e_start_app "$installer"
e2e_dialog 30
e2e_screenshot installer-welcome
e2e_dialog_has "text=Welcome to KMW417 Setup"
welcome="text=Setup will install KMW417 $version for you alone, in your own programs folder, with a shortcut in your Start menu."
welcome+=" It needs no administrator rights and changes nothing for the other users of this computer or for Windows itself."
welcome+="\n\nIf KMW417 is running, close it first.\n\nYou can remove KMW417 again under Settings > Apps.\n\nClick Next to continue."
e2e_dialog_has "$welcome"
# expect_page <line> <what went wrong>: reads the dialog again until it has
# this line, for six seconds at the most; a page takes a moment to follow a
# key.
expect_page() {
  local tries=0
  until grep -qxF -- "$1" <<<"$E2E_DIALOG"; do
    tries=$((tries + 1))
    [ "$tries" -le 20 ] || e2e_fail "$2:"$'\n'"$E2E_DIALOG"
    sleep 0.3
    e2e_dialog
  done
}
e2e_dialog_key Return
expect_page "text=License Agreement" "Enter on the welcome page did not lead to the licence page"
e2e_screenshot installer-licence
e2e_dialog_has "text=KMW417 $version"
! grep -qi 'nullsoft' <<<"$E2E_DIALOG" || e2e_fail "the licence page names the build tool:"$'\n'"$E2E_DIALOG"
e2e_dialog_key Escape
expect_page "text=Are you sure you want to quit KMW417 Setup?" "Esc did not ask whether to quit"
e2e_dialog_key Return
e2e_wait_exit 15
[ "$E2E_STATUS" = 1 ] || e2e_fail "the cancelled installer ended with status $E2E_STATUS, not 1"
[ -z "$(uninstall_entry)" ] && [ ! -e "$install_dir" ] || e2e_fail "the cancelled installer installed something"
e2e_note "welcome page: what this installation does; under the licence page: KMW417 $version; cancelled, status 1, nothing installed"

e2e_note "installing silently: $(basename "$installer")"
wine_cmd "$installer" /S || e2e_fail "the installer ended with status $?"

for file in bin/kmw417.exe LICENSE.txt README.txt Uninstall.exe; do
  [ -f "$install_dir/$file" ] || e2e_fail "not installed: $windows_install_dir\\$file"
done
for file in LICENSE.txt README.txt; do
  crlf_lines "$install_dir/$file" || e2e_fail "the installed $file does not end every line with CR LF: $(file -b "$install_dir/$file")"
done
# The program's shortcut alone: Settings > Apps removes the program through
# the uninstall entry.
expect_start_menu KMW417.lnk
entry=$(uninstall_entry)
for value in 'DisplayName    REG_SZ    KMW417' "DisplayVersion    REG_SZ    $version" \
  'Publisher    REG_SZ    The KMW417 authors' \
  "DisplayIcon    REG_SZ    $windows_install_dir\\bin\\kmw417.exe" \
  "UninstallString    REG_SZ    \"$windows_install_dir\\Uninstall.exe\"" \
  "QuietUninstallString    REG_SZ    \"$windows_install_dir\\Uninstall.exe\" /S"; do
  grep -qF "$value" <<<"$entry" || e2e_fail "the uninstall entry lacks \"$value\":"$'\n'"$entry"
done
# The size in KiB: what the installed files take, give or take rounding.
size_kib=$(($(sed -n 's/^ *EstimatedSize *REG_DWORD *//p' <<<"$entry")))
files_kib=$((($(find "$install_dir" -type f -printf "%s\n" | paste -sd+)) / 1024))
[ "$size_kib" -ge $((files_kib - 4)) ] && [ "$size_kib" -le $((files_kib + 4)) ] ||
  e2e_fail "EstimatedSize says $size_kib KiB, the installed files take $files_kib KiB"
if machine_entry=$(wine_cmd reg query "$kMachineUninstallKey" 2>/dev/null); then
  e2e_fail "an uninstall entry for the whole machine was written:"$'\n'"$(tr -d '\r' <<<"$machine_entry")"
fi
[ ! -e "$drive_c/Program Files/kmw417" ] && [ ! -e "$drive_c/Program Files (x86)/kmw417" ] ||
  e2e_fail "the installer wrote to a Program Files folder"
level=$(execution_level "$install_dir/Uninstall.exe")
[ "$level" = asInvoker ] || e2e_fail "the uninstaller's manifest asks for execution level \"$level\", not asInvoker"
expect_version_resource "$install_dir/bin/kmw417.exe" "FileDescription=KMW417 currency converter"
manifest=$(probe manifest "$install_dir/bin/kmw417.exe")
grep -qF "name=\"KMW417.kmw417\" version=\"$version_quad\"" <<<"$manifest" ||
  e2e_fail "the installed program's manifest does not name version $version_quad: $manifest"
found=$(probe version "$install_dir/bin/kmw417.exe")
for line in "OriginalFilename=kmw417.exe" "InternalName=kmw417"; do
  grep -qxF "$line" <<<"$found" || e2e_fail "the installed program's version resource lacks \"$line\""
done
# The entry as the installed-programs list shows it (Wine's own list:
# key|||display name).
installed_programs() { wine_cmd uninstaller --list | tr -d '\r'; }
installed_programs | grep -qxF 'KMW417|||KMW417' ||
  e2e_fail "KMW417 is not among the installed programs:"$'\n'"$(installed_programs)"
e2e_note "installed for the user in $windows_install_dir: the program (version resource $version_quad), LICENSE.txt and README.txt (CR LF), uninstaller (asInvoker), the program's shortcut alone, the HKCU entry ($size_kib KiB)"

# The installed program, started from its installed place.
e2e_start_app "$windows_install_dir\\bin\\kmw417.exe"
e2e_wait_window "$kCaption"
window=$(probe window "$kCaption")
grep -qxF "client=13,128 352x188" <<<"$window" || e2e_fail "the installed program's window: $window"
probe close "$kCaption" >/dev/null
e2e_wait_exit 15
[ "$E2E_STATUS" = 0 ] || e2e_fail "the installed program ended with status $E2E_STATUS"
e2e_note "the installed program showed its window and closed with status 0"

# uninstall_and_expect_nothing_left: uninstalls the way the system would,
# with the entry's quiet uninstall command, and checks that nothing of the
# installation is left.
uninstall_and_expect_nothing_left() {
  local entry quiet uninstaller tries=0 programs_dir
  entry=$(uninstall_entry)
  quiet=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' <<<"$entry")
  uninstaller=${quiet% /S}
  uninstaller=${uninstaller//\"/}
  wine_cmd "$uninstaller" /S || e2e_fail "the uninstaller ended with status $?"
  # The uninstaller goes on in a copy of itself after its first process has
  # ended; give it time to finish.
  until [ ! -e "$install_dir" ] && [ ! -e "$start_menu" ] && [ -z "$(uninstall_entry)" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 60 ] || break
    sleep 0.5
  done
  [ ! -e "$install_dir" ] || e2e_fail "left behind in $windows_install_dir: $(cd "$install_dir" && find . | paste -sd' ')"
  [ ! -e "$start_menu" ] || e2e_fail "the Start-menu folder is left behind: $(cd "$start_menu" && find . | paste -sd' ')"
  entry=$(uninstall_entry)
  [ -z "$entry" ] || e2e_fail "the uninstall entry is left behind:"$'\n'"$entry"
  ! installed_programs | grep -q 'KMW417' || e2e_fail "KMW417 is still among the installed programs"
  # The user's programs folder is a known folder of Windows, made for the
  # first program installed there and kept, like Program Files, when it is
  # empty again; anything in it would show up here.
  programs_dir=$(dirname "$install_dir")
  snapshot_files | grep -vxF "./${programs_dir#"$drive_c/"}" >"$E2E_TMP/after" || true
  [ ! -e "$programs_dir" ] || [ -z "$(ls -A "$programs_dir")" ] ||
    e2e_fail "left behind in the user's programs folder: $(ls -A "$programs_dir" | paste -sd' ')"
  diff -u "$E2E_TMP/before" "$E2E_TMP/after" >"$E2E_TMP/files.diff" ||
    e2e_fail "files differ from before the installation:"$'\n'"$(cat "$E2E_TMP/files.diff")"
}

uninstall_and_expect_nothing_left
e2e_note "uninstalled: no file, shortcut or uninstall entry left"

# Over release 1.0.0: first what that release installed, with its
# "Uninstall" shortcut, as its users have it.
e2e_note "installing release 1.0.0 silently: $(basename "$installer_1_0_0")"
wine_cmd "$installer_1_0_0" /S || e2e_fail "release 1.0.0's installer ended with status $?"
expect_start_menu KMW417.lnk Uninstall.lnk
grep -qF "DisplayVersion    REG_SZ    1.0.0" <<<"$(uninstall_entry)" ||
  e2e_fail "release 1.0.0's uninstall entry does not name 1.0.0:"$'\n'"$(uninstall_entry)"
e2e_note "release 1.0.0 installed: KMW417.lnk and Uninstall.lnk in the Start menu, DisplayVersion 1.0.0"
e2e_note "installing silently over it: $(basename "$installer")"
wine_cmd "$installer" /S || e2e_fail "the installer ended with status $?"
expect_start_menu KMW417.lnk
grep -qF "DisplayVersion    REG_SZ    $version" <<<"$(uninstall_entry)" ||
  e2e_fail "the uninstall entry does not name $version after the installation over 1.0.0:"$'\n'"$(uninstall_entry)"
for file in LICENSE.txt README.txt; do
  crlf_lines "$install_dir/$file" || e2e_fail "over 1.0.0, the installed $file does not end every line with CR LF"
done
e2e_note "installed over 1.0.0: the program's shortcut alone, DisplayVersion $version"
uninstall_and_expect_nothing_left
e2e_note "uninstalled after the installation over 1.0.0: nothing left"
echo "PASS: installer round trip"
