#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# command_line_e2e.sh <kmw417> <send_wm_delete_window> <version>
#
# The real program's command line, as a user meets it in a terminal: what
# --help, --version, a wrong command line and a missing display print, on
# which stream, and the exit status of each; then Qt's own options with
# their values on a private X server, the window shown where -display says,
# and what -reverse, -qwindowgeometry and -widgetcount do as the help says.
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

# What -reverse, -qwindowgeometry and -widgetcount do, as the help says: the
# main window takes the size and place asked for, and its controls stand
# and look as they do without the options, from the stored layout; the
# error dialog is laid out right to left, its icon on the right; at the end
# the widgets are counted on the standard error. The same window and dialog
# without the options are what they are held against.
readonly main_caption='^KMW417, Units\. Vers:16 May 16$'
dialog_caption="^$(basename "$app")\$"

# control_hashes <window id>: sets E2E_HASHES to digests of the main
# window's controls at their stored places, the edit's corner aside (its
# text cursor blinks): right of the edit, and below it.
control_hashes() {
  e2e_area_sample "$1" 110 0 242 188
  E2E_HASHES=$E2E_AREA_HASH
  e2e_area_sample "$1" 0 32 110 156
  E2E_HASHES+=" $E2E_AREA_HASH"
}

# red_sides <window id>: sets E2E_RED to how many pixels of the error icon's
# red the window's left half and its right half hold ("LEFT RIGHT").
red_sides() {
  local width half crop count
  width=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
  half=$((width / 2))
  import -window "$1" png:"$E2E_TMP/dialog.png" 2>/dev/null || e2e_fail "cannot read the dialog's pixels"
  E2E_RED=""
  for crop in "${half}x10000+0+0" "$((width - half))x10000+$half+0"; do
    count=$(convert "$E2E_TMP/dialog.png" -crop "$crop" +repage -fx 'r > 0.7 && g < 0.4 && b < 0.4' \
      -format '%[fx:round(mean*w*h)]' info:)
    E2E_RED+="${E2E_RED:+ }$count"
  done
}

# overflow_dialog <main window id>: types an amount whose conversion
# overflows and sets E2E_DIALOG to the error dialog that opens.
overflow_dialog() {
  e2e_type "$1" 1.5e308
  e2e_wait_window "$dialog_caption" 10
  E2E_DIALOG=$E2E_WINDOW
  # The dialog is drawn once it is mapped; give it that moment.
  sleep 0.5
}

env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$app" >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
e2e_wait_window "$main_caption"
window=$E2E_WINDOW
control_hashes "$window"
plain_hashes=$E2E_HASHES
overflow_dialog "$window"
red_sides "$E2E_DIALOG"
read -r left right <<<"$E2E_RED"
[ "$left" -gt 0 ] && [ "$right" -eq 0 ] ||
  fault "without -reverse the error dialog's icon should stand on the left; red pixels left and right: $E2E_RED"
plain_red=$E2E_RED
e2e_key "$E2E_DIALOG" Escape
e2e_wait_exit 10

env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
  "$app" -reverse -qwindowgeometry 420x240+40+50 -widgetcount >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
e2e_wait_window "$main_caption"
window=$E2E_WINDOW
geometry=$(xwininfo -id "$window")
grep -q 'Absolute upper-left X:  40$' <<<"$geometry" && grep -q 'Absolute upper-left Y:  50$' <<<"$geometry" &&
  grep -q 'Width: 420$' <<<"$geometry" && grep -q 'Height: 240$' <<<"$geometry" ||
  fault "-qwindowgeometry 420x240+40+50: the main window is not at that place and size; xwininfo says:"$'\n'"$geometry"
control_hashes "$window"
[ "$E2E_HASHES" = "$plain_hashes" ] ||
  fault "-reverse -qwindowgeometry: the main window's controls do not stand and look as without them"
overflow_dialog "$window"
red_sides "$E2E_DIALOG"
read -r left right <<<"$E2E_RED"
[ "$left" -eq 0 ] && [ "$right" -gt 0 ] ||
  fault "with -reverse the error dialog's icon should stand on the right; red pixels left and right: $E2E_RED"
e2e_key "$E2E_DIALOG" Return
tries=0
until e2e_window_gone "$E2E_DIALOG"; do
  tries=$((tries + 1))
  [ "$tries" -le 50 ] || e2e_fail "the error dialog stayed open after Enter"
  sleep 0.1
done
"$send_wm_delete_window" "$window" || e2e_fail "could not send WM_DELETE_WINDOW"
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fault "-reverse -qwindowgeometry -widgetcount: exit status $E2E_STATUS after closing, expected 0"
widgets='Widgets left: 0 +Max widgets: [0-9]+ *'
# A line of its own: a sanitizer build adds its report after it.
grep -Eqx "$widgets" "$E2E_TMP/app.log" ||
  fault "-widgetcount: the standard error should hold /$widgets/, it holds: $(cat "$E2E_TMP/app.log")"
e2e_note "-reverse -qwindowgeometry -widgetcount: the window at 40,50 in 420x240 with its controls as without them, the error dialog right to left (its icon's red pixels left and right: $E2E_RED, without -reverse $plain_red), the widgets counted"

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
