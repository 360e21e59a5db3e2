#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kmw417_wine_e2e.sh <case> <state dir> <program.exe> <win_probe.exe>
#
# The Windows program's own end-to-end cases, beside the behaviours both
# platforms share (../e2e/behaviours.py). Runs the real program under Wine
# in the session the harness prepared (tests/harness/session.py), and checks
# one case as a person and an assistive tool meet it:
#   german           under a German user locale "1,5" converts to
#                    "2,25225225225225"
#   settings-change  a new decimal symbol announced with WM_SETTINGCHANGE
#                    counts from the next keystroke on
#   minimise-restore the minimise box and SC_MINIMIZE minimise the program
#                    through its application window; SC_RESTORE on it and its
#                    activation show the main window again, focus kept
#   minimise-dialog  a dialog open goes and comes back with the program and
#                    stays modal
#   behind-close     SC_CLOSE behind a dialog does nothing; WM_CLOSE ends the
#                    program (status 0) once the waiting handler returned
#   yardstick        for the plain Win32 program of the start-up benchmark:
#                    the same window, controls and icons; closing gives 0
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 <case> <state dir> <program.exe> <win_probe.exe>" >&2; exit 2; }
test_case=$1
app=$3
# shellcheck source=app/tests/e2e_windows/wine_e2e_lib.sh
source "$(dirname "$0")/wine_e2e_lib.sh"
wine_e2e_init "$2" "$4"

eval "$(python3 "$(dirname "$0")/../e2e/program_texts.py" shell)"
readonly kCaption=$kText_CAPTION
# Both dialogs carry the application title: the executable's name.
app_title=$(basename "$app")
readonly kTitle=${app_title%.*}
readonly kClientOrigin=(13 128)

start_main_window() {
  e2e_start_app "$app" "$@"
  e2e_wait_window "$kCaption"
  main_window=$E2E_XWINDOW
}

label_text() { e2e_control_text "$kCaption" Static 32 40; }
wait_label() { e2e_wait_text "$kCaption" Static 32 40 "$1"; }
wait_edit() { e2e_wait_text "$kCaption" Edit 24 8 "$1"; }

# replace_amount <text>: selects the edit's whole text and types over it.
replace_amount() {
  e2e_key "$main_window" ctrl+a
  e2e_type "$main_window" "$1"
}

# close_expecting <status>: the system's close command, as the close
# button gives it.
close_expecting() {
  local answer
  if ! answer=$(probe close "$kCaption"); then
    e2e_running || { e2e_wait_exit 1; e2e_fail "the program had already ended, with status $E2E_STATUS"; }
    e2e_fail "could not ask the window to close: $answer"
  fi
  e2e_wait_exit 15
  [ "$E2E_STATUS" = "$1" ] || e2e_fail "closing the window: exit status $E2E_STATUS, expected $1"
  e2e_note "closed: exit status $E2E_STATUS"
}

# check_window_and_controls: caption, client area and the six controls.
# The edit's height follows the font and the label sizes itself to its
# text, so only their places (and the edit's width) are fixed.
check_window_and_controls() {
  local window controls
  window=$(probe window "$kCaption") || e2e_fail "$window"
  grep -qxF "caption=$kCaption" <<<"$window" || e2e_fail "caption: $window"
  grep -qxF "client=${kClientOrigin[0]},${kClientOrigin[1]} 352x188" <<<"$window" ||
    e2e_fail "the client area should be 352x188 at 13,128: $window"
  controls=$(probe controls "$kCaption")
  local expected
  for expected in \
    "^Edit 24 8 80 [0-9]+ \"$kText_START_AMOUNT\"\$" \
    "^Static 32 40 [0-9]+ [0-9]+ \"$kText_START_LABEL\"\$" \
    "^Button 216 8 118 25 \"$kText_BUTTON_VERSION\"\$" \
    "^Edit 32 112 208 64 \"$kText_START_MEMO\"\$" \
    "^Button 216 40 118 25 \"$kText_BUTTON_CODES\"\$" \
    "^Button 216 72 118 25 \"$kText_BUTTON_TWO_STRINGS\"\$"; do
    grep -qE "$expected" <<<"$controls" || e2e_fail "no control matching /$expected/ in:"$'\n'"$controls"
  done
  [ "$(wc -l <<<"$controls")" = 6 ] || e2e_fail "the window should have six controls:"$'\n'"$controls"
  e2e_note "caption, client area 352x188 at 13,128 and the six controls as designed"
}

check_icons() {
  local icons size
  icons=$(probe icons "$(winepath_of "$app")") || e2e_fail "$icons"
  for size in 256 128 64 48 32 16; do
    grep -qx "${size}x${size} 32bpp" <<<"$icons" || e2e_fail "MAINICON has no ${size}x${size} image of 32 bits:"$'\n'"$icons"
  done
  [ "$(wc -l <<<"$icons")" = 6 ] || e2e_fail "MAINICON should hold six images:"$'\n'"$icons"
  e2e_note "MAINICON in six sizes: $(paste -sd' ' <<<"$icons")"
}

# The probe opens the executable by its Windows path; Wine maps the Unix
# root to drive Z:.
winepath_of() { echo "Z:${1//\//\\}"; }

# check_message_dialog <text>: the message dialog as it must look.
check_message_dialog() {
  e2e_dialog 10
  e2e_dialog_has "caption=$kTitle"
  e2e_dialog_has "text=$1"
  e2e_dialog_has "default-button=&OK"
  ! grep -qx icon <<<"$E2E_DIALOG" || e2e_fail "the message dialog shows an icon:"$'\n'"$E2E_DIALOG"
  [ "$(grep -c 'button=' <<<"$E2E_DIALOG")" = 1 ] || e2e_fail "the message dialog should have one button:"$'\n'"$E2E_DIALOG"
  e2e_dialog_centred
  e2e_note "message dialog \"$1\""
}

case_german() {
  start_main_window LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
  e2e_type "$main_window" "$kText_GERMAN_AMOUNT"
  wait_label "$kText_LABEL_FOR_GERMAN"
  # The full stop is no decimal symbol here.
  replace_amount "$kText_AMOUNT_ONE_AND_HALF"
  wait_label "$kText_CANNOT_CONVERT"
  e2e_note "German user locale: 1,5 converts to 2,25225225225225"
  close_expecting 0
}

case_settings_change() {
  start_main_window
  e2e_type "$main_window" "$kText_AMOUNT_ONE_AND_HALF"
  wait_label "$kText_LABEL_FOR_ONE_AND_HALF"
  # The setting belongs to the prefix and outlives the program: put it back
  # whatever happens.
  trap 'probe set-decimal . >/dev/null 2>&1 || true; wine_e2e_cleanup' EXIT
  probe set-decimal , >/dev/null || e2e_fail "cannot change the decimal symbol"
  # The announcement alone changes nothing that is shown ...
  sleep 1
  label_text
  [ "$E2E_TEXT" = "$kText_LABEL_FOR_ONE_AND_HALF" ] || e2e_fail "the label changed without a keystroke: \"$E2E_TEXT\""
  # ... the next keystroke reads with the new symbol: "1.50" is no number.
  e2e_key "$main_window" End
  e2e_type "$main_window" 0
  if ! e2e_try_wait_text "$kCaption" Static 32 40 "$kText_CANNOT_CONVERT"; then
    # Wine 8 keeps each process's regional settings from its first query
    # on, so no running program sees another one's change; only a program
    # that reads the registry itself could pass here. Say so rather than
    # blame the program for the platform.
    local seen
    if ! seen=$(probe sees-other-change | tail -n1); then
      echo "SKIP: this Wine does not pass a change of the regional settings on to running programs ($seen);" \
        "the label still reads \"$E2E_TEXT\" after the keystroke"
      exit 77
    fi
    e2e_fail "after the decimal symbol changed to \",\", \"1.50\" gives \"$E2E_TEXT\", expected \"Cannot convert\""
  fi
  replace_amount "$kText_GERMAN_AMOUNT"
  wait_label "$kText_LABEL_FOR_GERMAN"
  probe set-decimal . >/dev/null || e2e_fail "cannot put the decimal symbol back"
  e2e_type "$main_window" 0
  wait_label "$kText_CANNOT_CONVERT"
  e2e_note "a new decimal symbol counts from the next keystroke, both ways"
  close_expecting 0
}

case_yardstick() {
  start_main_window
  check_window_and_controls
  e2e_type "$main_window" "$kText_AMOUNT"
  wait_edit "$kText_AMOUNT"
  check_icons
  close_expecting 0
}

# --- the program minimised and restored; input behind its dialogs

# states_have <line>...: the window states the probe reads have these lines.
states_have() {
  local states line
  states=$(probe states "$kCaption") || e2e_fail "cannot read the window states: $states"
  for line in "$@"; do
    grep -qxF -- "$line" <<<"$states" || e2e_fail "the states lack \"$line\"; they read:"$'\n'"$states"
  done
  E2E_STATES=$states
}

# wait_states <line>...: waits until the states have these lines.
wait_states() {
  local tries=0 states line missing
  while :; do
    states=$(probe states "$kCaption" || true)
    missing=
    for line in "$@"; do grep -qxF -- "$line" <<<"$states" || missing=$line; done
    [ -z "$missing" ] && { E2E_STATES=$states; return 0; }
    tries=$((tries + 1))
    [ "$tries" -le 20 ] || e2e_fail "the states lack \"$missing\"; they read:"$'\n'"$states"
    sleep 0.3
  done
}

readonly kShownNormal="main visible=yes iconic=no enabled=yes client=${kClientOrigin[0]},${kClientOrigin[1]} 352x188"
readonly kMinimised=("main visible=no iconic=no enabled=yes client=${kClientOrigin[0]},${kClientOrigin[1]} 352x188"
  "app visible=yes iconic=yes")

case_minimise_restore() {
  start_main_window
  # The caret after "Edit1", nothing selected: a focus entered anew would
  # select the whole text again.
  e2e_key "$main_window" End
  local focus='focus=Edit 24 8 80'
  wait_states "$kShownNormal" "app visible=yes iconic=no"
  grep -qE "^$focus [0-9]+ selection=5-5$" <<<"$E2E_STATES" || e2e_fail "Edit1 should have the caret at 5:"$'\n'"$E2E_STATES"
  # What the minimise box and the system menu send (Wine draws no frame of
  # its own without a window manager, so there is no box to click here).
  probe sys "$kCaption" main minimize >/dev/null || e2e_fail "cannot minimise"
  wait_states "${kMinimised[@]}"
  e2e_note "SC_MINIMIZE on the main window: $(paste -sd';' <<<"$E2E_STATES")"
  e2e_screenshot minimised
  probe sys "$kCaption" app restore >/dev/null || e2e_fail "cannot restore"
  wait_states "$kShownNormal" "app visible=yes iconic=no" "active=TKMW417f1 \"$kCaption\""
  grep -qE "^$focus [0-9]+ selection=5-5$" <<<"$E2E_STATES" || e2e_fail "the focus after the restore:"$'\n'"$E2E_STATES"
  e2e_note "SC_RESTORE on the application window: $(paste -sd';' <<<"$E2E_STATES")"
  e2e_screenshot restored
  # Minimised again, then switched to as Alt+Tab does, which restores the
  # application window from outside the program.
  probe sys "$kCaption" app minimize >/dev/null || e2e_fail "cannot minimise"
  wait_states "${kMinimised[@]}"
  e2e_note "SC_MINIMIZE on the application window: $(paste -sd';' <<<"$E2E_STATES")"
  probe switch-to-app "$kCaption" >/dev/null || e2e_fail "cannot switch to the application window"
  wait_states "$kShownNormal" "app visible=yes iconic=no" "active=TKMW417f1 \"$kCaption\""
  grep -qE "^$focus [0-9]+ selection=5-5$" <<<"$E2E_STATES" || e2e_fail "the focus after the switch:"$'\n'"$E2E_STATES"
  e2e_note "switched to the application window: $(paste -sd';' <<<"$E2E_STATES")"
  # Still the same program: typing goes on where the caret was.
  e2e_type "$main_window" 2
  wait_edit Edit12
  close_expecting 0
}

case_minimise_dialog() {
  start_main_window
  probe click "$kCaption" "$kText_BUTTON_VERSION" >/dev/null || e2e_fail "no button SubUnit Version"
  check_message_dialog "$kText_VERSION_TEXT"
  # A disabled window takes no system command ...
  probe sys "$kCaption" main minimize >/dev/null
  sleep 1
  states_have "main visible=yes iconic=no enabled=no client=${kClientOrigin[0]},${kClientOrigin[1]} 352x188" \
    "dialog visible=yes enabled=yes"
  # ... the taskbar entry's minimise does, and the dialog goes with the
  # program.
  probe sys "$kCaption" app minimize >/dev/null || e2e_fail "cannot minimise"
  wait_states "main visible=no iconic=no enabled=no client=${kClientOrigin[0]},${kClientOrigin[1]} 352x188" \
    "app visible=yes iconic=yes" "dialog visible=no enabled=yes"
  e2e_note "minimised with the dialog open: $(paste -sd';' <<<"$E2E_STATES")"
  probe sys "$kCaption" app restore >/dev/null || e2e_fail "cannot restore"
  wait_states "main visible=yes iconic=no enabled=no client=${kClientOrigin[0]},${kClientOrigin[1]} 352x188" \
    "app visible=yes iconic=no" "dialog visible=yes enabled=yes" "active=#32770 \"$kTitle\""
  e2e_note "restored with the dialog open: $(paste -sd';' <<<"$E2E_STATES")"
  e2e_screenshot restored-dialog
  # Still the one dialog, still modal, answered as before.
  [ "$(probe dialogs)" = dialogs=1 ] || e2e_fail "dialogs open: $(probe dialogs)"
  e2e_dialog 2
  e2e_dialog_key Return
  e2e_wait_no_dialog 10
  wait_states "$kShownNormal"
  # The control that had the focus has it again: the button BM_CLICK pressed.
  grep -qxF 'focus=Button 216 8 118 25' <<<"$E2E_STATES" ||
    e2e_fail "the focus after the dialog:"$'\n'"$E2E_STATES"
  close_expecting 0
}

# one_dialog_stays: after a while there is still exactly one dialog.
one_dialog_stays() {
  sleep 1.5
  local open
  open=$(probe dialogs)
  [ "$open" = dialogs=1 ] || e2e_fail "$1: $open"
}

case_behind_close() {
  start_main_window
  probe click "$kCaption" "$kText_BUTTON_TWO_STRINGS" >/dev/null || e2e_fail "no button Demo Two Strings"
  check_message_dialog "$kText_DOLLARS_TEXT"
  # The close box's command to the disabled window does nothing.
  probe close "$kCaption" >/dev/null
  sleep 1
  e2e_running || e2e_fail "SC_CLOSE behind the dialog ended the program"
  # A close request of the system or another program ends the program once
  # the handler waiting in its dialogs has returned.
  # The probe looks for the shown main window; on a loaded machine it may
  # miss it once, so it looks a few times, and says what it saw if not.
  local tries=0
  until probe post-close "$kCaption" >/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 10 ] || e2e_fail "cannot post WM_CLOSE; the windows: $(probe states "$kCaption" | tr '\n' ' ')"
    sleep 0.5
  done
  sleep 1
  e2e_running || e2e_fail "WM_CLOSE ended the program while the handler waited"
  one_dialog_stays "after WM_CLOSE"
  probe answer OK >/dev/null || e2e_fail "cannot press OK"
  # The handler goes on to its end: its second dialog.
  check_message_dialog "$kText_EUROS_TEXT"
  e2e_running || e2e_fail "the program ended before the handler returned"
  probe answer OK >/dev/null || e2e_fail "cannot press OK"
  e2e_wait_exit 15
  [ "$E2E_STATUS" = 0 ] || e2e_fail "WM_CLOSE behind the dialog: exit status $E2E_STATUS, expected 0"
  e2e_note "SC_CLOSE behind the dialog did nothing; WM_CLOSE ended the program with status 0 after the handler"
}

case "$test_case" in
  german) case_german ;;
  settings-change) case_settings_change ;;
  yardstick) case_yardstick ;;
  minimise-restore) case_minimise_restore ;;
  minimise-dialog) case_minimise_dialog ;;
  behind-close) case_behind_close ;;
  *) echo "unknown case: $test_case" >&2; exit 2 ;;
esac
echo "PASS: $test_case"
