# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The check of the packages' text files, sourced by the packages' tests.

# crlf_lines FILE: true when every line of the file ends in CR LF, the last
# one included, and no CR stands anywhere else.
crlf_lines() {
  [ -s "$1" ] || return 1
  [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" = 0d0a ] || return 1
  ! LC_ALL=C grep -q -v $'\r$' "$1" && ! LC_ALL=C grep -q $'\r.' "$1"
}
