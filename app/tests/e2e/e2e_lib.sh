# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034  # results go to variables that the sourcing script reads
# Helpers for driving the real kmw417 on a private X server; sourced by the
# command-line case and scripts/run.sh. Every wait is bounded, and everything started here is
# stopped again by its process id when the case ends, however it ends.

# The case runs inside a session of the harness (tests/harness/session.py
# run, from the test's command): the display, the buses and the window
# manager it asked for, a home, XDG folders and TMPDIR of its own, all
# ended and removed with the session, also when the case is killed.
[ -n "${KMW417_SESSION_ROOT:-}" ] || { echo "FAIL: not inside a session (tests/harness/session.py run)" >&2; exit 1; }
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kmw417-e2e.XXXXXX")
E2E_APP_PID=""

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_APP_PID" ] && [ -s "$E2E_TMP/app.log" ]; then
    echo "--- output of kmw417:" >&2
    cat "$E2E_TMP/app.log" >&2
  fi
  exit 1
}

e2e_note() { echo "-- $*"; }

e2e_cleanup() {
  if [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
    kill "$E2E_APP_PID" 2>/dev/null || true
    wait "$E2E_APP_PID" 2>/dev/null || true
  fi
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# e2e_start_app <kmw417> [VAR=value...]: starts the program with the xcb
# platform and a plain, repeatable environment, plus the given variables.
e2e_start_app() {
  local app=$1
  shift
  env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$@" \
    "$app" >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
}

# e2e_wait_window <title regex> [seconds]: sets E2E_WINDOW to the id of the
# first mapped window of the program whose title matches, waiting up to the
# given time. (Results go into variables, never through $(...): a subshell
# could neither fail the case nor wait for the program.)
e2e_wait_window() {
  local pattern=$1 seconds=${2:-15} tries=0 ids
  while :; do
    ids=$(xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name "$pattern" 2>/dev/null || true)
    if [ -n "$ids" ]; then
      E2E_WINDOW=${ids%%$'\n'*}
      return 0
    fi
    kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "kmw417 ended while waiting for a window titled /$pattern/"
    tries=$((tries + 1))
    [ "$tries" -le $((seconds * 10)) ] || e2e_fail "no window titled /$pattern/ within $seconds s"
    sleep 0.1
  done
}

# e2e_window_gone <id>: true once the window no longer exists or is unmapped.
e2e_window_gone() {
  ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# e2e_wait_exit [seconds]: waits for the program to end and sets E2E_STATUS
# to its exit status. A child that has ended stays a zombie until it is waited for, so
# the process state is read rather than asking kill -0.
e2e_wait_exit() {
  local seconds=${1:-10} tries=0 state status
  while :; do
    state=$(awk '{print $3}' "/proc/$E2E_APP_PID/stat" 2>/dev/null || echo gone)
    [ "$state" = Z ] || [ "$state" = gone ] && break
    tries=$((tries + 1))
    [ "$tries" -le $((seconds * 10)) ] || e2e_fail "kmw417 still running $seconds s after it should have ended"
    sleep 0.1
  done
  status=0
  wait "$E2E_APP_PID" || status=$?
  E2E_APP_PID=""
  E2E_STATUS=$status
}

# e2e_type <window id> <text>: puts the pointer over the window, which gives
# it the keyboard under a server without window manager, and types the text
# through the XTEST extension as real key presses.
e2e_type() {
  xdotool mousemove --window "$1" 4 4
  xdotool type --delay 30 -- "$2"
}

# e2e_key <window id> <key>...: presses keys the same way.
e2e_key() {
  local id=$1
  shift
  xdotool mousemove --window "$id" 4 4
  xdotool key --delay 30 -- "$@"
}

# e2e_area_sample <window id> <x> <y> <width> <height>: reads the given area
# of the window and sets E2E_AREA_HASH to a digest of its pixels and
# E2E_AREA_INK to how many of them are dark.
e2e_area_sample() {
  import -window "$1" -crop "${4}x${5}+${2}+${3}" +repage png:"$E2E_TMP/sample.png" 2>/dev/null ||
    e2e_fail "cannot read the window's pixels"
  E2E_AREA_HASH=$(convert "$E2E_TMP/sample.png" rgb:- | md5sum | cut -d' ' -f1)
  E2E_AREA_INK=$(convert "$E2E_TMP/sample.png" -colorspace Gray -threshold 55% -negate -format '%[fx:round(mean*w*h)]' info:)
}
