# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2034  # have_ours, names, programs, work and session are for the sourcing script
# shellcheck disable=SC2154  # probe, plain, ours and the build folders come from the sourcing script
# The session each benchmark starts its programs in: the checks that its
# tools are built, a work folder removed on exit, and a private display
# (Xvfb) or a private Wine session (Xvfb and a Wine prefix of its own), each
# with a home and XDG folders of its own inside its work folder;
# sourced by the benchmarks. They set `probe` (the measuring tool), `plain`
# (the plain program) and `ours` (kmw417) first. Each start_* function sets
# `have_ours` (0 when kmw417 is not built, the plain program then measured
# alone), `names` and `programs` (see choose_programs) and `work`, and
# exports the session's environment.

bench_script=$(basename "$0")

# choose_programs TEST: the programs to measure, in `names` and `programs`,
# kmw417 first; without it (`ours` fails the file test TEST, -x or -f) the
# plain program alone.
choose_programs() {
  names=(plain)
  programs=("$plain")
  have_ours=1
  if ! test "$1" "$ours"; then
    echo "$bench_script: $ours is not built: measuring the plain program alone" >&2
    have_ours=0
    return
  fi
  names=(kmw417 plain)
  programs=("$ours" "$plain")
}

# start_xvfb_session NEEDS [DISPLAY]: Linux programs on a private Xvfb
# server, on DISPLAY (as ":N") if given, else on a number Xvfb picks. NEEDS
# says what the tools need to be built.
start_xvfb_session() {
  local tool
  for tool in "$probe" "$plain"; do
    if [ ! -x "$tool" ]; then
      echo "$bench_script: $tool is not built ($1)" >&2
      exit 2
    fi
  done
  if ! command -v Xvfb >/dev/null; then
    echo "$bench_script: Xvfb is not installed (Debian package xvfb)" >&2
    exit 2
  fi
  choose_programs -x

  work=$(mktemp -d)
  xvfb_pid=
  trap stop_xvfb_session EXIT

  # On the abstract socket alone, which leaves nothing in /tmp/.X11-unix.
  Xvfb "${@:2}" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix 3>"$work/display" 2>"$work/xvfb.log" </dev/null >/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$work/display" ]; then
    echo "$bench_script: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 2
  fi
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  export QT_QPA_PLATFORM=xcb
  # A home, XDG folders and a runtime folder that go with the work folder:
  # whatever the programs or Qt write there goes too.
  export HOME=$work/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY SESSION_MANAGER
}

stop_xvfb_session() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}

# start_wine_session: Windows programs under Wine in a session of their own
# (app/tests/e2e_windows/wine_session.sh), whose SESSION_* settings it
# reads; `probe` is a Linux tool of `linux_build`, `plain` and `ours` .exe
# files of `windows_build`.
start_wine_session() {
  if [ ! -x "$probe" ]; then
    echo "$bench_script: $probe is not built (cmake --build $linux_build --target $(basename "$probe"))" >&2
    exit 2
  fi
  if [ ! -f "$plain" ]; then
    echo "$bench_script: $plain is not built (cmake --build $windows_build --target plain_window_win32)" >&2
    exit 2
  fi
  choose_programs -f

  work=$(mktemp -d)
  session=$work/session
  trap stop_wine_session EXIT
  bash app/tests/e2e_windows/wine_session.sh start "$session" >/dev/null
  # shellcheck source=/dev/null
  source "$session/session.env"
}

stop_wine_session() {
  bash app/tests/e2e_windows/wine_session.sh stop "$session" || true
  rm -rf "$work"
}
