#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# command_line_e2e.sh <kmw417> <send_wm_delete_window> <version>
#
# The real program's command line, as a user meets it in a terminal: what
# --help, --version, a wrong command line and a missing display print, on
# which stream, and the exit status of each; then Qt's own options with
# their values on a private X server, the window shown where -display says.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <kmw417> <send_wm_delete_window> <version>" >&2; exit 2; }
app=$1
send_wm_delete_window=$2
version=$3
# shellcheck source=app/tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

failures=0
fault() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run_case <name> <status> <stdout ERE> <stderr ERE> <env...> -- <args...>
# Runs the program without any display (DISPLAY, WAYLAND_DISPLAY,
# QT_QPA_PLATFORM and XDG_SESSION_TYPE unset, plus the given variables) and
# checks its exit status and both outputs. An ERE of "" means the stream
# must be empty; each ERE is matched against the whole output. A core dump
# or a signal shows as a status above 128 and fails the case.
run_case() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4
  shift 4
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    vars+=("$1")
    shift
  done
  shift
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${vars[@]}" LC_ALL=C.UTF-8 \
    "$app" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null || status=$?
  local out err
  out=$(cat "$E2E_TMP/out")
  err=$(cat "$E2E_TMP/err")
  if [ "$status" != "$want_status" ]; then
    fault "$name: exit status $status, expected $want_status; stderr: $err"
  elif [ -z "$want_out" ] && [ -n "$out" ]; then
    fault "$name: standard output should be empty, it is: $out"
  elif [ -n "$want_out" ] && ! [[ $out =~ ^${want_out}$ ]]; then
    fault "$name: standard output does not match /$want_out/:"$'\n'"$out"
  elif [ -z "$want_err" ] && [ -n "$err" ]; then
    fault "$name: standard error should be empty, it is: $err"
  elif [ -n "$want_err" ] && ! [[ $err =~ ^${want_err}$ ]]; then
    fault "$name: standard error does not match /$want_err/:"$'\n'"$err"
  else
    e2e_note "$name: status $status"
  fi
}

version_re=${version//./\\.}
# One line, no line break inside.
line='[^'$'\n'']*'
help_re="Usage: kmw417 \[QT-OPTION\]\.\.\."$'\n'"(.*"$'\n'")?  --help .*"$'\n'"  --version .*"
for option in platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon qwindowtitle \
  reverse session style stylesheet widgetcount display geometry; do
  help_re+=$'\n'"(.*"$'\n'")?  -$option( [A-Z]$line|  $line)"
done
help_re+="(.*)"
version_out="kmw417 $version_re"$'\n'"ForExSRs $version_re \(version text \"16 May 16\"\)"$'\n'"Qt 6\.[0-9]+\.[0-9]+"
see_help="; see 'kmw417 --help'"

# A display number that no X server on this machine has: no socket in
# /tmp/.X11-unix, none in the abstract namespace.
free_display=31999
while [ -e "/tmp/.X11-unix/X$free_display" ] || grep -q "@/tmp/.X11-unix/X$free_display\$" /proc/net/unix; do
  free_display=$((free_display - 1))
done
no_runtime=$E2E_TMP/no-compositor
mkdir -m 700 "$no_runtime"

run_case "--help" 0 "$help_re" "" -- --help
run_case "--help after a Qt option" 0 "$help_re" "" -- -style Fusion --help
run_case "--version" 0 "$version_out" "" -- --version
run_case "unknown option" 2 "" "kmw417: unknown option '--colour'$see_help" -- --colour
run_case "unknown single-dash option" 2 "" "kmw417: unknown option '-x'$see_help" -- -x
run_case "Qt option without its value" 2 "" "kmw417: option '-style' needs a value \(STYLE\)$see_help" -- -style
run_case "an argument it does not take" 2 "" "kmw417: unexpected argument 'amount\.txt', it takes none$see_help" \
  -- amount.txt
run_case "no display, X11 by default" 1 "" \
  "kmw417: no display to open the window on \(xcb: DISPLAY is not set\); choose $line" --
run_case "an X display without a server" 1 "" \
  "kmw417: no display to open the window on \(xcb: no X server answers at the X display \":$free_display\"\); $line" \
  -- -display ":$free_display"
run_case "Wayland without a compositor" 1 "" \
  "kmw417: no display to open the window on \(wayland: no Wayland compositor answers at the socket \"$no_runtime/wayland-0\"\); $line" \
  QT_QPA_PLATFORM=wayland "XDG_RUNTIME_DIR=$no_runtime" --
run_case "Wayland without a runtime folder" 1 "" \
  "kmw417: no display to open the window on \(wayland: XDG_RUNTIME_DIR is not set, so there is no Wayland socket \"wayland-0\"\); $line" \
  -u XDG_RUNTIME_DIR -- -platform wayland
run_case "Wayland, then X11" 1 "" \
  "kmw417: no display to open the window on \(wayland: $line; xcb: DISPLAY is not set\); $line" \
  "QT_QPA_PLATFORM=wayland;xcb" "XDG_RUNTIME_DIR=$no_runtime" --
run_case "a platform Qt does not have" 1 "" \
  "kmw417: no display to open the window on \(nowhere: Qt has no such platform, or it could not start\); $line" \
  -- -platform nowhere

# Qt's options with their values reach Qt: the window opens on the display
# that -display names, with DISPLAY unset, in the style -style names and
# with the title -qwindowtitle gives it, and closes with status 0. What Qt
# warns of while it starts (here the plugin that -plugin names and no one
# has) still reaches the standard error once Qt has started.
e2e_start_xserver
x_display=$DISPLAY
unset DISPLAY
env -u WAYLAND_DISPLAY -u DISPLAY QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
  "$app" -display "$x_display" -style Fusion -qwindowtitle "Title from Qt's option" -plugin kmw417-no-such-plugin >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
export DISPLAY=$x_display
e2e_wait_window "^Title from Qt's option\$"
window=$E2E_WINDOW
e2e_note "-display $x_display -style Fusion -qwindowtitle: the main window $window is open, titled as asked"
"$send_wm_delete_window" "$window" || e2e_fail "could not send WM_DELETE_WINDOW"
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fault "-display and -style: exit status $E2E_STATUS after closing, expected 0"
qt_warning='No such plugin for [a-z]+ "kmw417-no-such-plugin"'
if ! [[ $(cat "$E2E_TMP/app.log") =~ ^${qt_warning}$ ]]; then
  fault "-display and -style: the standard error should hold Qt's one warning /$qt_warning/, it holds: $(cat "$E2E_TMP/app.log")"
fi

# The offscreen platform needs no display at all; the program runs until it
# is ended.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "XDG_RUNTIME_DIR=$no_runtime" \
  "$app" -platform offscreen >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
sleep 2
if kill -0 "$E2E_APP_PID" 2>/dev/null; then
  e2e_note "-platform offscreen: runs without a display"
  kill "$E2E_APP_PID"
  wait "$E2E_APP_PID" 2>/dev/null || true
else
  status=0
  wait "$E2E_APP_PID" || status=$?
  fault "-platform offscreen: ended with status $status: $(cat "$E2E_TMP/app.log")"
fi
E2E_APP_PID=""

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed" >&2; exit 1; }
echo "PASS: command line"
