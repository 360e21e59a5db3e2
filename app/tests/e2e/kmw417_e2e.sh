#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kmw417_e2e.sh <case> <kmw417> <send_wm_delete_window>
#
# The Linux program's own end-to-end cases, beside the behaviours both
# platforms share (behaviours.py). Runs the real program in the session the
# test started and checks, as a user would see it, one case:
#   framed-dialogs under a window manager, the message dialog and the error
#                 dialog stand centred on the screen with their frames
#   accessibility what a screen reader reads through AT-SPI: each control's
#                 role, name, description and text, and the label
#                 announcing the converted amount after typing
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <case> <kmw417> <send_wm_delete_window>" >&2; exit 2; }
test_case=$1
app=$2
send_wm_delete_window=$3
# shellcheck source=app/tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

eval "$(python3 "$(dirname "$0")/program_texts.py" shell)"
readonly kCaption=$kText_CAPTION
readonly kCaptionPattern="^${kCaption//./\\.}\$"
# The dialogs carry the application title, which is the executable's name.
app_title=$(basename "$app")
app_title=${app_title%.*}
readonly kDialogPattern="^${app_title}\$"
main_window=""
error_dialog=""

start_main_window_on_this_server() {
  e2e_start_app "$app"
  e2e_wait_window "$kCaptionPattern"
  main_window=$E2E_WINDOW
}

close_expecting_status() {
  local expected=$1
  "$send_wm_delete_window" "$main_window" || e2e_fail "could not send WM_DELETE_WINDOW"
  e2e_wait_exit 10
  [ "$E2E_STATUS" = "$expected" ] ||
    e2e_fail "closing the window: exit status $E2E_STATUS, expected $expected"
  e2e_note "closed through WM_DELETE_WINDOW: exit status $E2E_STATUS"
}

case_accessibility() {
  # Qt serves AT-SPI once a screen reader asks for it; this says it has.
  e2e_start_app "$app" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  e2e_wait_window "$kCaptionPattern"
  main_window=$E2E_WINDOW
  "$E2E_SYSTEM_PYTHON" "$(dirname "$0")/atspi_read.py" "$app_title" "$kCaption" "$main_window" ||
    e2e_fail "the window does not read as it should through AT-SPI"
  close_expecting_status 0
}

# expect_centred_frame <window id> <what>: the window, with whatever frame
# is drawn around it, stands centred on the 1024x768 screen. The program
# centres a dialog again once it learns its own frame, which arrives a while
# after the dialog shows; so this waits (up to 5 s) until the frame is seen
# centred and unmoved in three reads in a row, 0.1 s apart.
expect_centred_frame() {
  local x y w h seen="" steady=0 tries=0
  while :; do
    e2e_frame_geometry "$1"
    x=$E2E_FRAME_X y=$E2E_FRAME_Y w=$E2E_FRAME_W h=$E2E_FRAME_H
    if [ $(((2 * x + w - 1024) ** 2)) -le 4 ] && [ $(((2 * y + h - 768) ** 2)) -le 4 ]; then
      if [ "$seen" = "${w}x${h}+${x}+${y}" ]; then steady=$((steady + 1)); else steady=1; fi
      [ "$steady" -lt 3 ] || break
    else
      steady=0
    fi
    seen="${w}x${h}+${x}+${y}"
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || e2e_fail "$2 with its frame, $seen, is not centred on the screen (or does not stay so) after 5 s"
    sleep 0.1
  done
  e2e_note "$2 with its frame, $seen, is centred"
}

# wait_gone <window id> <what>
wait_gone() {
  local tries=0
  until e2e_window_gone "$1"; do
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || e2e_fail "$2 stayed open"
    sleep 0.1
  done
}

case_framed_dialogs() {
  start_main_window_on_this_server
  # The dialog's frame is drawn by the window manager; it differs from the
  # main window's (no resize handle), so the main window's frame alone
  # would not centre it.
  e2e_frame_geometry "$main_window"
  [ "$E2E_FRAME" != "$main_window" ] || e2e_fail "the window manager drew no frame around the main window"

  # "SubUnit Version": a click on the button, as a user does it.
  xdotool mousemove --window "$main_window" 275 20 click 1
  e2e_wait_window "$kDialogPattern" 10
  local message_dialog=$E2E_WINDOW
  e2e_frame_geometry "$message_dialog"
  [ "$E2E_FRAME" != "$message_dialog" ] || e2e_fail "the window manager drew no frame around the message dialog"
  expect_centred_frame "$message_dialog" "the message dialog"
  e2e_key "$message_dialog" Return
  wait_gone "$message_dialog" "the message dialog, after Enter,"

  # The button kept the focus; a click into the edit, then the amount over
  # its whole text.
  xdotool mousemove --window "$main_window" 60 18 click 1
  xdotool key --delay 30 ctrl+a
  xdotool type --delay 30 "$kText_OVERFLOWING_AMOUNT"
  e2e_wait_window "$kDialogPattern" 10
  error_dialog=$E2E_WINDOW
  expect_centred_frame "$error_dialog" "the error dialog"
  e2e_key "$error_dialog" Return
  wait_gone "$error_dialog" "the error dialog, after Enter,"
  close_expecting_status 0
}

case "$test_case" in
  accessibility) case_accessibility ;;
  framed-dialogs) case_framed_dialogs ;;
  *) echo "unknown case: $test_case" >&2; exit 2 ;;
esac
echo "PASS: $test_case"
