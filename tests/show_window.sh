#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# show_window.sh <program> <title pattern> [seconds]
# Starts a private Xvfb server, runs <program> on it with Qt's X11 platform
# plugin, and succeeds once a visible window whose name matches <title
# pattern> appears within [seconds] (default 20) while the program still
# runs. The program and the server are stopped afterwards.
set -euo pipefail
program=$1
title=$2
limit=${3:-20}

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd lets the server pick a free display itself, so tests running at
# the same time never race for one. Without -noreset the server resets
# whenever its last client leaves, and each xdotool poll below is such a
# client: a program connecting just then has its connection dropped. On the
# abstract socket alone it leaves nothing in /tmp/.X11-unix.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -nolisten unix -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
# A home, XDG folders and a runtime folder that go with the work folder.
mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/home/.cache"
mkdir -m 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"

"$program" &
program_pid=$!
deadline=$((SECONDS + limit))
window=
while [ -z "$window" ]; do
  if ! kill -0 "$program_pid" 2>/dev/null; then
    status=0
    wait "$program_pid" || status=$?
    program_pid=
    echo "$program ended (status $status) before showing a window named like '$title'" >&2
    exit 1
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "no visible window named like '$title' within ${limit}s" >&2
    exit 1
  fi
  window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1) || true
  [ -n "$window" ] || sleep 0.2
done
echo "window $window: $(xdotool getwindowname "$window")"
