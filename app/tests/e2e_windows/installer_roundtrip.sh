#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# installer_roundtrip.sh <state dir> <installer.exe> <win_probe.exe>
#
# The Windows installer's whole life under Wine, in the session that
# wine_session.sh prepared: a silent install (/S) puts the program, its
# README, the uninstaller, the Start-menu shortcut and the entry under the
# installed programs in place; the installed program starts and shows its
# window and closes with status 0; the silent uninstall, started as the
# entry's QuietUninstallString says, leaves nothing of it behind.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <state dir> <installer.exe> <win_probe.exe>" >&2; exit 2; }
installer=$2
# shellcheck source=app/tests/e2e_windows/wine_e2e_lib.sh
source "$(dirname "$0")/wine_e2e_lib.sh"
wine_e2e_init "$1" "$3"

readonly kCaption='KMW417, Units. Vers:16 May 16'
readonly kUninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KMW417'
drive_c=$WINEPREFIX/drive_c
install_dir="$drive_c/Program Files/kmw417"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/kmw417"

wine_cmd() { env LANG="$SESSION_LOCALE" LC_ALL="$SESSION_LOCALE" "$SESSION_WINE" "$@" </dev/null 2>>"$E2E_TMP/wine.log"; }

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

[ -n "$(uninstall_entry)" ] && e2e_fail "the uninstall entry exists before the installation"
snapshot_files >"$E2E_TMP/before"

e2e_note "installing silently: $(basename "$installer")"
wine_cmd "$installer" /S || e2e_fail "the installer ended with status $?"

for file in bin/kmw417.exe README.md Uninstall.exe; do
  [ -f "$install_dir/$file" ] || e2e_fail "not installed: Program Files/kmw417/$file"
done
for link in KMW417.lnk Uninstall.lnk; do
  [ -f "$start_menu/$link" ] || e2e_fail "no Start-menu shortcut $link in $start_menu"
done
entry=$(uninstall_entry)
for value in 'DisplayName    REG_SZ    KMW417' 'DisplayVersion    REG_SZ    1.0.0' \
  'QuietUninstallString    REG_SZ    "C:\Program Files\kmw417\Uninstall.exe" /S'; do
  grep -qF "$value" <<<"$entry" || e2e_fail "the uninstall entry lacks \"$value\":"$'\n'"$entry"
done
# The entry as the installed-programs list shows it (Wine's own list:
# key|||display name).
installed_programs() { wine_cmd uninstaller --list | tr -d '\r'; }
installed_programs | grep -qxF 'KMW417|||KMW417' ||
  e2e_fail "KMW417 is not among the installed programs:"$'\n'"$(installed_programs)"
e2e_note "installed: the program, README, uninstaller, two shortcuts and the entry under the installed programs"

# The installed program, started from its installed place.
e2e_start_app 'C:\Program Files\kmw417\bin\kmw417.exe'
e2e_wait_window "$kCaption"
window=$(probe window "$kCaption")
grep -qxF "client=13,128 352x188" <<<"$window" || e2e_fail "the installed program's window: $window"
probe close "$kCaption" >/dev/null
e2e_wait_exit 15
[ "$E2E_STATUS" = 0 ] || e2e_fail "the installed program ended with status $E2E_STATUS"
e2e_note "the installed program showed its window and closed with status 0"

# Uninstall the way the system would: the entry's quiet uninstall command.
quiet=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' <<<"$entry")
uninstaller=${quiet% /S}
uninstaller=${uninstaller//\"/}
wine_cmd "$uninstaller" /S || e2e_fail "the uninstaller ended with status $?"
# The uninstaller goes on in a copy of itself after its first process has
# ended; give it time to finish.
tries=0
until [ ! -e "$install_dir" ] && [ ! -e "$start_menu" ] && [ -z "$(uninstall_entry)" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 60 ] || break
  sleep 0.5
done
[ ! -e "$install_dir" ] || e2e_fail "left behind in Program Files: $(cd "$install_dir" && find . | paste -sd' ')"
[ ! -e "$start_menu" ] || e2e_fail "the Start-menu folder is left behind: $(cd "$start_menu" && find . | paste -sd' ')"
entry=$(uninstall_entry)
[ -z "$entry" ] || e2e_fail "the uninstall entry is left behind:"$'\n'"$entry"
! installed_programs | grep -q 'KMW417' || e2e_fail "KMW417 is still among the installed programs"
snapshot_files >"$E2E_TMP/after"
diff -u "$E2E_TMP/before" "$E2E_TMP/after" >"$E2E_TMP/files.diff" ||
  e2e_fail "files differ from before the installation:"$'\n'"$(cat "$E2E_TMP/files.diff")"
e2e_note "uninstalled: no file, shortcut or uninstall entry left"
echo "PASS: installer round trip"
