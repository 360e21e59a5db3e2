#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds kmw417 and opens its window.
#
# On a machine without a working display it says so and shows the program
# working all the same: it starts kmw417 on a virtual X server (Xvfb), types
# an amount into it, saves a screenshot, closes the window the way a window
# manager would, and reports the program's exit status.
# JOBS sets the number of parallel build jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/run
amount=100

# Inside the session (the second pass below) the build is done already.
if [ -z "${KMW417_SESSION_ROOT:-}" ]; then
  scripts/deps.sh run
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DKMW417_BUILD_BENCHMARKS=OFF
  cmake --build "$build" --target kmw417 -j "${JOBS:-$(nproc)}"
fi
app=$(find "$build" -type f -name kmw417 -perm -u+x -print -quit)
[ -n "$app" ] || { echo "run.sh: the build made no kmw417 executable" >&2; exit 1; }

# A display works when a client can connect to it, not merely when the
# variable is set (a stale DISPLAY from an old ssh session, say).
x_display_works() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }
wayland_display_works() {
  local socket=${WAYLAND_DISPLAY:-}
  [ -n "$socket" ] || return 1
  [ "${socket#/}" != "$socket" ] || socket=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket
  [ -S "$socket" ]
}

if [ -z "${KMW417_SESSION_ROOT:-}" ] && { x_display_works || wayland_display_works; }; then
  echo "Starting $app"
  exec "$app"
fi

if [ -z "${KMW417_SESSION_ROOT:-}" ]; then
  echo "No working display here (DISPLAY='${DISPLAY:-}', WAYLAND_DISPLAY='${WAYLAND_DISPLAY:-}')."
  echo "Running kmw417 on a virtual X server (Xvfb) instead, to show it working."
  # Again inside a session of the harness: a private Xvfb and home, ended
  # and removed afterwards however the run ends.
  exec python3 "$root/tests/harness/session.py" run --display -- bash "$0" "$@"
fi

# The close request that a window manager sends; nothing on a bare X
# server sends it otherwise.
closer=$build/send_wm_delete_window
if [ ! -x "$closer" ] || [ "$root/app/tests/e2e/send_wm_delete_window.cpp" -nt "$closer" ]; then
  c++ -std=c++20 -O2 -o "$closer" "$root/app/tests/e2e/send_wm_delete_window.cpp" -lX11
fi

env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" &
app_pid=$!
window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^KMW417, Units' 2>/dev/null | head -n1) || true
  [ -z "$window" ] || break
  sleep 0.1
done
[ -n "$window" ] || { echo "run.sh: kmw417 showed no window within 15 s" >&2; exit 1; }
echo "The window '$(xdotool getwindowname "$window")' is open on Xvfb display $DISPLAY."

echo "Typing the amount $amount into it."
xdotool mousemove --window "$window" 4 4
xdotool type --delay 30 -- "$amount"
sleep 1

screenshot=$build/kmw417-screenshot.png
# The top-left part of the screen: the window at its place, 13,128.
import -window root -crop 400x340+0+0 +repage "$screenshot"
echo "Screenshot saved to $screenshot"

echo "Closing the window (WM_DELETE_WINDOW)."
"$closer" "$window"
for _ in $(seq 100); do
  [ "$(awk '{print $3}' "/proc/$app_pid/stat" 2>/dev/null || echo gone)" = Z ] && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$app_pid" || status=$?
echo "kmw417 ended with exit status $status."
exit "$status"
