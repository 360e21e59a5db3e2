#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wine_session.sh start|stop STATE_DIR [WINE LOADER]
#
# One private session for the Windows end-to-end tests: an Xvfb server on a
# display number it picks itself (-displayfd), a Wine prefix of our own,
# prepared once with wineboot, and a persistent Wine server for it, so that
# the cases share the slow preparation. "start" writes STATE_DIR/session.env
# for the cases to source; "stop" ends the Wine server of that prefix and the
# Xvfb server by their own handles and removes the session's folder and
# STATE_DIR. Nothing else on the machine is touched. The loader runs the
# programs: wine64 (the default) for 64-bit programs, Debian's 32-bit wine
# for 32-bit ones; either makes the same 64-bit prefix.
#
# The session's folder (mktemp -d) holds the prefix, a home folder with its
# XDG folders, and the temporary folder, where Debian's Wine server keeps
# its socket and lock: whatever Wine writes for a home or a desktop stays in
# it and goes with it. Wine's menu builder, which would put the installed
# programs' shortcuts into the desktop's menu, is switched off.
set -euo pipefail
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 start|stop STATE_DIR [WINE LOADER]" >&2; exit 2; }
action=$1
state=$2

wine=${3:-/usr/lib/wine/wine64}
[ -x "$wine" ] || wine=$(command -v "$(basename "$wine")" || true)
wineserver=$(dirname "${wine:-/usr/lib/wine/wine64}")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)

# In a subshell of its own: what it sources stays there.
stop_session() (
  [ -f "$state/session.env" ] || { rm -rf "$state"; return 0; }
  # shellcheck source=/dev/null
  source "$state/session.env"
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    # Ends this prefix's programs and server, and waits until it has gone.
    "$wineserver" -k >/dev/null 2>&1 || true
    timeout 10 "$wineserver" -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
  if [ -n "${SESSION_XVFB_PID:-}" ] && kill -0 "$SESSION_XVFB_PID" 2>/dev/null; then
    kill "$SESSION_XVFB_PID" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$SESSION_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
  fi
  if [ -n "${SESSION_ROOT:-}" ]; then rm -rf "$SESSION_ROOT"; fi
  rm -rf "$state"
)

start_session() {
  [ -n "$wine" ] || { echo "wine_session: the Wine loader ${3:-wine64} is not installed (scripts/deps.sh test installs it)" >&2; exit 1; }
  command -v Xvfb >/dev/null || { echo "wine_session: Xvfb is not installed (Debian package xvfb)" >&2; exit 1; }
  # A session left over from an interrupted run goes first.
  stop_session
  mkdir -p "$state"

  # The server's output goes to a file, never to our standard output: the
  # test runner waits until every holder of its pipe has gone. It listens
  # on the abstract socket alone, so that it leaves nothing in /tmp/.X11-unix.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix -noreset \
    3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
  local xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$state/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$state/display" ]; then
    cat "$state/xvfb.log" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    echo "wine_session: Xvfb gave no display number" >&2
    exit 1
  fi

  local root
  root=$(mktemp -d "${TMPDIR:-/tmp}/kmw417-wine-e2e.XXXXXX")
  mkdir -p "$root/prefix" "$root/home/.config" "$root/home/.local/share" "$root/home/.cache"
  mkdir -m 700 "$root/runtime"
  # No prompts to install Mono and Gecko, and no menu builder.
  cat >"$state/session.env" <<EOF
export DISPLAY=:$(head -n1 "$state/display")
export WINEPREFIX=$root/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$root/home
export XDG_CONFIG_HOME=$root/home/.config
export XDG_DATA_HOME=$root/home/.local/share
export XDG_CACHE_HOME=$root/home/.cache
export XDG_RUNTIME_DIR=$root/runtime
export TMPDIR=$root
SESSION_ROOT=$root
SESSION_LOCALE=en_US.UTF-8
SESSION_XVFB_PID=$xvfb_pid
SESSION_WINE=$wine
SESSION_WINESERVER=$wineserver
EOF
  # shellcheck source=/dev/null
  source "$state/session.env"
  unset WAYLAND_DISPLAY
  # A persistent server keeps the prefix's services and desktop up between
  # the cases; "stop" ends it.
  setsid "$wineserver" -p </dev/null >"$state/wineserver.log" 2>&1 || true
  if ! env LANG="$SESSION_LOCALE" LC_ALL="$SESSION_LOCALE" "$wine" wineboot -i </dev/null >"$state/wineboot.log" 2>&1; then
    cat "$state/wineboot.log" >&2
    echo "wine_session: wineboot failed" >&2
    stop_session
    exit 1
  fi
  echo "wine session ready on $DISPLAY, prefix $WINEPREFIX"
}

case "$action" in
  start) start_session ;;
  stop) stop_session ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
