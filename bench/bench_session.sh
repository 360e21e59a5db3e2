# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2034  # have_ours, names, programs, work and session are for the sourcing script
# shellcheck disable=SC2154  # probe, plain, ours and the build folders come from the sourcing script
# The session each benchmark starts its programs in: the checks that its
# tools are built, a work folder removed on exit, and a private display
# (Xvfb) or a private Wine session (Xvfb and a Wine prefix of its own), each
# with a home and XDG folders of its own;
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

# The harness's session layer (tests/harness/session.py) starts the display
# or the Wine session, owned by this shell: if the benchmark is killed, the
# session's guardian ends what it started and removes its folder.
# bench_session_start ARGS...: starts it in "$work/session" and exports its
# environment.
bench_session_start() {
  python3 tests/harness/session.py start --state "$work/session" --owner $$ "$@" >/dev/null ||
    { echo "$bench_script: the session did not start" >&2; exit 2; }
  # shellcheck source=/dev/null
  source "$work/session/session.env"
}

stop_session() {
  python3 tests/harness/session.py stop --state "$work/session" || true
  rm -rf "$work"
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
  choose_programs -x
  work=$(mktemp -d)
  trap stop_session EXIT
  local number=()
  if [ -n "${2:-}" ]; then number=(--display-number "${2#:}"); fi
  bench_session_start --display --screen 1280x1024x24 "${number[@]}"
}

# start_wine_session: Windows programs under Wine in a session of their own,
# whose SESSION_* settings it reads; `probe` is a Linux tool of
# `linux_build`, `plain` and `ours` .exe files of `windows_build`.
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
  trap stop_session EXIT
  bench_session_start --wine /usr/lib/wine/wine64 --screen 1280x1024x24
}
