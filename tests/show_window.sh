#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# show_window.sh <program> <title pattern> [seconds]
# Runs <program> on a private display (tests/harness/session.py: Xvfb, a
# home of its own) with Qt's X11 platform plugin, and succeeds once a visible
# window whose name matches <title pattern> appears within [seconds]
# (default 20) while the program still runs. The session ends afterwards,
# the program with it.
set -euo pipefail
if [ -z "${KMW417_SESSION_ROOT:-}" ]; then
  exec python3 "$(dirname "$0")/harness/session.py" run --display -- bash "$0" "$@"
fi
program=$1
title=$2
limit=${3:-20}
unset QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH

"$program" &
program_pid=$!
deadline=$((SECONDS + limit))
window=
while [ -z "$window" ]; do
  if ! kill -0 "$program_pid" 2>/dev/null; then
    status=0
    wait "$program_pid" || status=$?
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
