# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034  # results go to variables that the sourcing script reads
# Helpers for driving a Windows program under Wine on the private session
# that tests/harness/session.py prepared; sourced by the end-to-end cases. Keys and
# clicks go in through the X server (xdotool), as a person gives them;
# texts, positions and dialogs are read from inside Wine by win_probe
# through window messages, as an assistive tool reads them. Every wait is
# bounded, and the program started here is stopped by its process id when
# the case ends, however it ends.

# wine_e2e_init <state dir> <win_probe.exe>
wine_e2e_init() {
  local state=$1
  [ -f "$state/session.env" ] || { echo "FAIL: no Wine session in $state (tests/harness/session.py start)" >&2; exit 1; }
  # shellcheck source=/dev/null
  source "$state/session.env"
  unset WAYLAND_DISPLAY
  E2E_PROBE=$2
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kmw417-wine-case.XXXXXX")
  E2E_APP_PID=""
  trap wine_e2e_cleanup EXIT
}

wine_e2e_cleanup() {
  if [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
    kill "$E2E_APP_PID" 2>/dev/null || true
    wait "$E2E_APP_PID" 2>/dev/null || true
  fi
  rm -rf "$E2E_TMP"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -s "$E2E_TMP/app.log" ]; then
    echo "--- output of the program:" >&2
    tail -n 30 "$E2E_TMP/app.log" >&2
  fi
  if [ -s "$E2E_TMP/probe.log" ]; then
    echo "--- errors of win_probe:" >&2
    tail -n 30 "$E2E_TMP/probe.log" >&2
  fi
  exit 1
}

e2e_note() { echo "-- $*"; }

# probe <command> <arguments>...: runs win_probe in the session's prefix;
# its findings on standard output.
probe() { env LANG="$SESSION_LOCALE" LC_ALL="$SESSION_LOCALE" "$SESSION_WINE" "$E2E_PROBE" "$@" 2>>"$E2E_TMP/probe.log"; }

# e2e_start_app <exe> [VARIABLE=value]...: starts the program under Wine
# with the session's user locale, or what the given variables say.
e2e_start_app() {
  local exe=$1
  shift
  env LANG="$SESSION_LOCALE" LC_ALL="$SESSION_LOCALE" "$@" "$SESSION_WINE" "$exe" </dev/null >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
}

e2e_running() {
  local state
  state=$(awk '{print $3}' "/proc/$E2E_APP_PID/stat" 2>/dev/null || echo gone)
  [ "$state" != Z ] && [ "$state" != gone ]
}

# e2e_exact_pattern <text>: a regular expression that matches exactly the
# text, for xdotool's --name.
e2e_exact_pattern() {
  # shellcheck disable=SC2001,SC2016  # one sed escapes every special character; the $ is one of them
  printf '^%s$' "$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$1")"
}

# e2e_wait_window <caption> [seconds]: waits until the program shows a
# top-level window with exactly this caption, and sets E2E_XWINDOW to its
# X window, into which keys are typed.
e2e_wait_window() {
  local caption=$1 seconds=${2:-30} tries=0 pattern ids
  pattern=$(e2e_exact_pattern "$caption")
  while :; do
    ids=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true)
    if [ -n "$ids" ] && probe wait-window "$caption" 1 >/dev/null; then
      E2E_XWINDOW=${ids%%$'\n'*}
      return 0
    fi
    e2e_running || e2e_fail "the program ended while waiting for the window \"$caption\""
    tries=$((tries + 1))
    [ "$tries" -le $((seconds * 5)) ] || e2e_fail "no window \"$caption\" within $seconds s"
    sleep 0.2
  done
}

# e2e_wait_exit [seconds]: waits for the program to end and sets E2E_STATUS
# to its exit status, which the Wine loader passes on unchanged.
e2e_wait_exit() {
  local seconds=${1:-15} tries=0 status=0
  while e2e_running; do
    tries=$((tries + 1))
    [ "$tries" -le $((seconds * 10)) ] || e2e_fail "the program still runs $seconds s after it should have ended"
    sleep 0.1
  done
  wait "$E2E_APP_PID" || status=$?
  E2E_APP_PID=""
  E2E_STATUS=$status
}

# e2e_type <x window> <text> and e2e_key <x window> <key>...: the pointer
# goes over the window first, which gives it the keyboard on a server
# without window manager; then real key presses through XTEST.
e2e_type() {
  xdotool mousemove --window "$1" 8 8
  xdotool type --delay 40 -- "$2"
}
e2e_key() {
  local id=$1
  shift
  xdotool mousemove --window "$id" 8 8
  xdotool key --delay 40 -- "$@"
}

# e2e_control_text <caption> <class> <left> <top>: sets E2E_TEXT to the text
# of the window's child of that class at that position (line breaks as \n).
e2e_control_text() {
  local listing status=0 program=runs
  listing=$(probe controls "$1") || status=$?
  if [ "$status" != 0 ]; then
    # The probe names what it could not find; a failure without a word comes
    # from below it (the Wine loader, or the probe's process dying), and its
    # status and the program's state are all there is to tell the two apart.
    e2e_running || program="has ended"
    e2e_fail "cannot read the controls of \"$1\" (win_probe status $status, the program $program): $listing"
  fi
  E2E_TEXT=$(awk -v c="$2" -v x="$3" -v y="$4" '
    $1 == c && $2 == x && $3 == y { t = $0; sub(/^[^"]*"/, "", t); sub(/"$/, "", t); print t; exit }' <<<"$listing")
}

# e2e_try_wait_text <caption> <class> <left> <top> <expected> [seconds]:
# waits until that control shows exactly the expected text; false if it
# does not within the time (E2E_TEXT then holds what it shows).
e2e_try_wait_text() {
  local tries=0 seconds=${6:-10}
  while :; do
    e2e_control_text "$1" "$2" "$3" "$4"
    [ "$E2E_TEXT" = "$5" ] && return 0
    tries=$((tries + 1))
    [ "$tries" -le $((seconds * 2)) ] || return 1
    sleep 0.3
  done
}

# e2e_wait_text: the same, and the case fails when the text does not come.
e2e_wait_text() {
  e2e_try_wait_text "$@" || e2e_fail "the $2 at $3,$4 should read \"$5\", reads \"$E2E_TEXT\""
}

# e2e_dialog [seconds]: waits for a dialog and sets E2E_DIALOG to what the
# probe reads from it (caption=, frame=, screen=, owner=, icon, text=,
# button=, default-button= lines).
e2e_dialog() {
  E2E_DIALOG=$(probe dialog "${1:-10}") || e2e_fail "no dialog appeared: $E2E_DIALOG"
}

# e2e_dialog_key <key>...: presses keys in the dialog read by e2e_dialog.
# The pointer goes to the middle of the dialog first, which gives it the
# keyboard (the dialogs share their caption with the application window,
# so the X window is found by place, not by name).
e2e_dialog_key() {
  local frame
  frame=$(sed -n 's/^frame=//p' <<<"$E2E_DIALOG")
  read -r x y w h <<<"${frame//[,x]/ }"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  xdotool key --delay 40 -- "$@"
}

# e2e_dialog_has <line>: the dialog read by e2e_dialog has exactly this line.
e2e_dialog_has() {
  grep -qxF -- "$1" <<<"$E2E_DIALOG" || e2e_fail "the dialog lacks \"$1\"; it reads:"$'\n'"$E2E_DIALOG"
}

# e2e_wait_no_dialog [seconds]
e2e_wait_no_dialog() {
  local tries=0 seconds=${1:-10}
  until probe no-dialog; do
    tries=$((tries + 1))
    [ "$tries" -le $((seconds * 2)) ] || e2e_fail "a dialog is still open after $seconds s"
    sleep 0.3
  done
}

# e2e_dialog_centred: the dialog read by e2e_dialog stands centred on the
# screen, to a pixel.
e2e_dialog_centred() {
  local frame screen
  frame=$(sed -n 's/^frame=//p' <<<"$E2E_DIALOG")
  screen=$(sed -n 's/^screen=//p' <<<"$E2E_DIALOG")
  awk -v f="$frame" -v s="$screen" 'BEGIN {
    split(f, a, /[, x]/); split(s, b, /x/)
    dx = 2 * a[1] + a[3] - b[1]; dy = 2 * a[2] + a[4] - b[2]
    exit !(dx * dx <= 4 && dy * dy <= 4) }' ||
    e2e_fail "the dialog $frame is not centred on the $screen screen"
}

# e2e_screenshot <name>: the whole screen, kept beside the test results
# when E2E_SHOTS names a folder.
e2e_screenshot() {
  [ -n "${E2E_SHOTS:-}" ] || return 0
  mkdir -p "$E2E_SHOTS"
  import -window root "$E2E_SHOTS/$1.png" || e2e_fail "cannot take the screenshot $1"
  e2e_note "screenshot $E2E_SHOTS/$1.png"
}
