#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kmw417_e2e.sh <case> <kmw417> <send_wm_delete_window>
#
# Runs the real program on its own Xvfb server and checks, as a user would
# see it, one case:
#   window        caption, designed position and client size, taskbar
#                 identity (WM_CLASS) and the six icon sizes; close gives 0
#   typing        typed amounts reach the edit and the label shows each
#                 conversion
#   idle          the text cursor blinks after typing, stops 10 s after
#                 the last key, and from then on the program uses no
#                 processor time and never wakes up; a key restarts it
#   error-cancel  an overflowing amount opens the error dialog captioned
#                 with the application title; Esc ends the program with 217
#   error-ok      the same dialog answered with Enter (OK): the program goes
#                 on and still converts
#   framed-dialogs under a window manager, the message dialog and the error
#                 dialog stand centred on the screen with their frames
#   accessibility what a screen reader reads through AT-SPI: each control's
#                 role, name, description and text, and the label
#                 announcing the converted amount after typing
#   behind-dialog buttons pressed and a text set through AT-SPI while a
#                 message dialog is open: no second dialog, the label
#                 converts once the dialog has closed, the next press works
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <case> <kmw417> <send_wm_delete_window>" >&2; exit 2; }
test_case=$1
app=$2
send_wm_delete_window=$3
# shellcheck source=app/tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

readonly kCaption='KMW417, Units. Vers:16 May 16'
readonly kCaptionPattern='^KMW417, Units\. Vers:16 May 16$'
# The dialogs carry the application title, which is the executable's name.
app_title=$(basename "$app")
app_title=${app_title%.*}
readonly kDialogPattern="^${app_title}\$"
# Where Label1 sits in the client area, with room to grow to the right up
# to the buttons at x 216.
readonly kLabelArea=(32 40 180 16)
# Edit1's text area, where the text cursor blinks.
readonly kEditArea=(26 10 76 16)

main_window=""
error_dialog=""

start_main_window_on_this_server() {
  e2e_start_app "$app"
  e2e_wait_window "$kCaptionPattern"
  main_window=$E2E_WINDOW
}

start_main_window() { start_main_window_on_this_server; }

# read_label: glyph groups (E2E_INK_RUNS) and right edge (E2E_INK_RIGHT) of
# what Label1 shows.
read_label() { e2e_ink_runs "$main_window" "${kLabelArea[@]}"; }

# wait_label_runs <runs> <what>: waits up to 5 s for Label1 to show the
# given number of glyph groups, since the label repaints after the keys.
wait_label_runs() {
  local want=$1 what=$2 tries=0
  while :; do
    read_label
    [ "$E2E_INK_RUNS" = "$want" ] && return 0
    tries=$((tries + 1))
    [ "$tries" -le 25 ] ||
      e2e_fail "Label1 should show $what ($want glyphs), shows $E2E_INK_RUNS glyphs ending at column $E2E_INK_RIGHT"
    sleep 0.2
  done
}

# replace_amount <text>: selects the edit's whole text and types over it.
replace_amount() {
  e2e_key "$main_window" ctrl+a
  e2e_type "$main_window" "$1"
}

close_expecting_status() {
  local expected=$1
  "$send_wm_delete_window" "$main_window" || e2e_fail "could not send WM_DELETE_WINDOW"
  e2e_wait_exit 10
  [ "$E2E_STATUS" = "$expected" ] ||
    e2e_fail "closing the window: exit status $E2E_STATUS, expected $expected"
  e2e_note "closed through WM_DELETE_WINDOW: exit status $E2E_STATUS"
}

case_window() {
  start_main_window
  local name geometry
  name=$(xdotool getwindowname "$main_window")
  [ "$name" = "$kCaption" ] || e2e_fail "caption is '$name'"

  # Without a window manager there is no frame, so the window's own origin
  # is the client area's top-left corner.
  geometry=$(xwininfo -id "$main_window")
  grep -q 'Absolute upper-left X:  13$' <<<"$geometry" &&
    grep -q 'Absolute upper-left Y:  128$' <<<"$geometry" &&
    grep -q 'Width: 352$' <<<"$geometry" &&
    grep -q 'Height: 188$' <<<"$geometry" ||
    e2e_fail "client area should be 352x188 at 13,128; xwininfo says:"$'\n'"$geometry"
  e2e_note "caption and client area 352x188+13+128 as designed"

  local wm_class
  wm_class=$(xprop -id "$main_window" WM_CLASS)
  grep -q '"kmw417"' <<<"$wm_class" || e2e_fail "WM_CLASS does not name kmw417: $wm_class"

  local icons size
  icons=$(e2e_icon_sizes "$main_window")
  for size in 256 128 64 48 32 16; do
    grep -qx "${size}x${size}" <<<"$icons" ||
      e2e_fail "the window icon has no ${size}x${size} image; it has: ${icons:-none}"
  done
  e2e_note "$wm_class; window icon in six sizes"
  close_expecting_status 0
}

case_typing() {
  start_main_window
  read_label
  local start_right=$E2E_INK_RIGHT
  [ "$start_right" -ge 0 ] || e2e_fail "Label1 shows nothing at start-up"

  # The edit starts focused with "Edit1" selected, so the first key replaces
  # it: 0.666 at the rate 0.666 converts to "1", a single glyph.
  e2e_type "$main_window" 0.666
  wait_label_runs 1 '"1"'

  # 100 / 0.666 is written with 15 significant digits: "150.15015015015",
  # 15 glyphs, reaching further right than the start-up text "Label1".
  replace_amount 100
  wait_label_runs 15 '"150.15015015015"'
  [ "$E2E_INK_RIGHT" -gt "$start_right" ] ||
    e2e_fail "the converted text ends at column $E2E_INK_RIGHT, Label1 ended at $start_right"

  # Back to an amount seen before: the label shows the same result again.
  replace_amount 0.666
  wait_label_runs 1 '"1" again'
  e2e_note "typed amounts converted into the label"
  close_expecting_status 0
}

# sample_edit: reads Edit1's area into E2E_AREA_HASH and E2E_AREA_INK.
sample_edit() { e2e_area_sample "$main_window" "${kEditArea[@]}"; }

case_idle() {
  start_main_window
  e2e_type "$main_window" 100
  local last_input
  last_input=$(e2e_now_ms)
  wait_label_runs 15 '"150.15015015015"'

  # Right after typing, the text cursor blinks at the desktop's pace (Qt's
  # default flash time is a second, so it shows and hides every 0.5 s):
  # over 1.6 s the edit is seen in two states, and the one with more ink
  # is the cursor shown.
  local states=() shown_hash="" shown_ink=-1 i
  for i in 1 2 3 4 5 6 7 8; do
    sample_edit
    [[ " ${states[*]} " == *" $E2E_AREA_HASH "* ]] || states+=("$E2E_AREA_HASH")
    if [ "$E2E_AREA_INK" -gt "$shown_ink" ]; then
      shown_ink=$E2E_AREA_INK
      shown_hash=$E2E_AREA_HASH
    fi
    sleep 0.2
  done
  [ "${#states[@]}" -eq 2 ] ||
    e2e_fail "the text cursor should blink right after typing; the edit was seen in ${#states[@]} states"
  e2e_note "the text cursor blinks after typing"

  # Ten seconds after the last key it stops blinking; from then on the
  # program does nothing at all. One second of slack for the last key to
  # arrive and the last repaint to settle.
  e2e_sleep_until_ms $((last_input + 11000))
  local before after used wakeups_before wakeups_after
  before=$(e2e_cpu_ticks)
  wakeups_before=$(e2e_wakeups)
  sleep 5
  after=$(e2e_cpu_ticks)
  wakeups_after=$(e2e_wakeups)
  used=$((after - before))
  # One clock tick (normally 10 ms) of slack over 5 s covers a stray
  # repaint; a timer or polling loop in the event loop costs far more.
  [ "$used" -le 1 ] || e2e_fail "idle for 5 s after the blinking stopped, the program used $used clock ticks"
  # A cursor still blinking, or any other timer, wakes the program up;
  # nothing should once it has stopped.
  [ $((wakeups_after - wakeups_before)) -eq 0 ] ||
    e2e_fail "idle for 5 s after the blinking stopped, the program woke up $((wakeups_after - wakeups_before)) times"
  e2e_note "idle for 5 s from 11 s after the last key: $used clock ticks, $((wakeups_after - wakeups_before)) wake-ups"

  # The cursor stood still where the user can see it, not hidden.
  for i in 1 2 3 4; do
    sample_edit
    [ "$E2E_AREA_HASH" = "$shown_hash" ] ||
      e2e_fail "after the blinking stopped the edit should show the cursor steadily (ink $E2E_AREA_INK, shown $shown_ink)"
    sleep 0.2
  done
  e2e_note "the cursor stands shown once the blinking has stopped"

  # A key brings the blinking back: End moves nothing, the caret already
  # being at the end.
  e2e_key "$main_window" End
  states=()
  for i in 1 2 3 4 5 6 7 8; do
    sample_edit
    [[ " ${states[*]} " == *" $E2E_AREA_HASH "* ]] || states+=("$E2E_AREA_HASH")
    sleep 0.2
  done
  [ "${#states[@]}" -eq 2 ] || e2e_fail "a key should start the cursor blinking again; ${#states[@]} states seen"
  e2e_note "a key starts the blinking again"
  close_expecting_status 0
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

case_behind_dialog() {
  e2e_start_app "$app" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  e2e_wait_window "$kCaptionPattern"
  main_window=$E2E_WINDOW
  "$E2E_SYSTEM_PYTHON" "$(dirname "$0")/atspi_behind_dialog.py" "$app_title" "$kCaption" ||
    e2e_fail "input through AT-SPI behind a dialog did not go as it should"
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
  xdotool type --delay 30 1.5e308
  e2e_wait_window "$kDialogPattern" 10
  error_dialog=$E2E_WINDOW
  expect_centred_frame "$error_dialog" "the error dialog"
  e2e_key "$error_dialog" Return
  wait_gone "$error_dialog" "the error dialog, after Enter,"
  close_expecting_status 0
}

# open_overflow_dialog: types an amount that reads as a double but whose
# quotient by 0.666 does not fit one, and waits for the error dialog.
open_overflow_dialog() {
  start_main_window
  e2e_type "$main_window" 1.5e308
  e2e_wait_window "$kDialogPattern" 10
  error_dialog=$E2E_WINDOW
  expect_centred_frame "$error_dialog" "the error dialog"
  e2e_note "error dialog '$(xdotool getwindowname "$error_dialog")' shown"
}

case_error_cancel() {
  open_overflow_dialog
  # Esc counts as Cancel: the program is killed at once. It ended on an
  # error, so its status says so (217) rather than reporting success.
  e2e_key "$error_dialog" Escape
  e2e_wait_exit 10
  [ "$E2E_STATUS" = 217 ] || e2e_fail "Esc in the error dialog: exit status $E2E_STATUS, expected 217"
  e2e_note "Esc in the error dialog ended the program with status 217"
}

case_error_ok() {
  open_overflow_dialog
  e2e_key "$error_dialog" Return
  local tries=0
  until e2e_window_gone "$error_dialog"; do
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || e2e_fail "the error dialog stayed open after Enter"
    sleep 0.1
  done
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "OK in the error dialog ended the program"
  # The program goes on and the window still converts.
  replace_amount 0.666
  wait_label_runs 1 '"1" after the error'
  e2e_note "after OK the window still converts"
  close_expecting_status 0
}

case "$test_case" in
  window) case_window ;;
  typing) case_typing ;;
  idle) case_idle ;;
  error-cancel) case_error_cancel ;;
  error-ok) case_error_ok ;;
  accessibility) case_accessibility ;;
  behind-dialog) case_behind_dialog ;;
  framed-dialogs) case_framed_dialogs ;;
  *) echo "unknown case: $test_case" >&2; exit 2 ;;
esac
echo "PASS: $test_case"
