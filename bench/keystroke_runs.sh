# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2154  # work, keys, block, names, programs and platform come from the sourcing script
# What both keystroke benchmarks (keystroke.sh under Xvfb,
# windows_keystroke.sh under Wine) do alike with their blocks of keys;
# sourced by them. They set `work` (the folder of the runs' files), `names`
# and `programs` (kmw417 first when there is one), `keys` (per program),
# `block` (keys per start of a program) and `platform` (the plain program's
# column heading), and define type_block NAME PROGRAM, which starts the
# program once, times `block` keys in it with bench/keystroke_probe and
# writes the probe's output to standard output; `probe_flags` holds the
# flags that both scripts give the probe. With KEYSTROKE_TRACES=DIR the timed
# keys' lines of each program are left in DIR/NAME.keys; KEYSTROKE_STRICT=1
# fails a run in which a key's label changed again after the quiet time.

# The label's rectangle in the main window's X window: on both platforms
# that window is the client area, and the label stands at (32, 40) under
# the edit, which ends at y = 30. The height stops short of the memo.
probe_flags=(--label "32,40,300,16")
if [ "${KEYSTROKE_STRICT:-0}" = 1 ]; then probe_flags+=(--strict); fi

# The keystrokes: blocks alternated between the programs, and who goes first
# swapped every round, so that a drift of the machine's speed falls on both
# programs alike. Each block is a fresh start of the program; the probe's
# warm-up keys come before its timed ones.
alternate_blocks() {
  local round i order rounds=$(((keys + block - 1) / block))
  for round in $(seq "$rounds"); do
    order=("${!names[@]}")
    if [ $((round % 2)) = 0 ] && [ ${#names[@]} = 2 ]; then order=(1 0); fi
    for i in "${order[@]}"; do
      if ! type_block "${names[$i]}" "${programs[$i]}" >"$work/block.out" 2>>"$work/${names[$i]}.stderr"; then
        echo "keystroke benchmark: a block of keys in ${programs[$i]} failed:" >&2
        grep -v '^key=' "$work/block.out" >&2 || true
        grep -E 'label_ms=none' "$work/block.out" | head -n 5 >&2 || true
        tail -n 20 "$work/${names[$i]}.stderr" >&2
        exit 1
      fi
      grep '^key=' "$work/block.out" >>"$work/${names[$i]}.keys"
      sed -n 's/.*status=\([^ ]*\).*/\1/p' "$work/block.out" >>"$work/${names[$i]}.statuses"
    done
  done
  if [ -n "${KEYSTROKE_TRACES:-}" ]; then
    mkdir -p "$KEYSTROKE_TRACES"
    for i in "${!names[@]}"; do cp "$work/${names[$i]}.keys" "$KEYSTROKE_TRACES/"; done
  fi
}

# key_field NAME KEY: the KEY=value figures of NAME's timed keys, one a line.
key_field() { sed -n "s/.*\\<$2=\\([^ ]*\\).*/\\1/p" "$work/$1.keys"; }

# quantile Q: the Q-quantile (nearest rank) of the numbers on standard input.
quantile() {
  sort -g | awk -v q="$1" '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    r = int(q * NR); if (r < q * NR) ++r; if (r < 1) r = 1
    print v[r] }'
}

# The median (the mean of the middle two for an even count).
middle() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# report TITLE: the table of figures.
report() {
  local have_ours=0 ours_name=${names[0]}
  [ ${#names[@]} = 2 ] && have_ours=1
  printf '%s, %s keys each in blocks of %s, alternated\n' "$1" "$(key_field plain label_ms | wc -l)" "$block"
  printf '%-38s %10s %10s %8s %8s  %s\n' "what" "kmw417" "$platform" "ratio" "target" ""
  # row WHAT FIELD STATISTIC RATIO-LIMIT ABSOLUTE-LIMIT
  row() {
    local p o=-
    p=$(key_field plain "$2" | grep -v '^none$' | $3)
    [ "$have_ours" = 1 ] && o=$(key_field "$ours_name" "$2" | grep -v '^none$' | $3)
    awk -v w="$1" -v o="$o" -v p="$p" -v rl="$4" -v al="$5" 'BEGIN {
      if (o == "-") { printf "%-38s %10s %10.2f\n", w, "-", p; exit }
      r = o / p
      if (rl != "") { target = "<=" rl; met = (r <= rl) }
      else if (al != "") { target = "<" al; met = (o < al) }
      else { printf "%-38s %10.2f %10.2f %8.2f %8s  %s\n", w, o, p, r, "", "(for comparison)"; exit }
      printf "%-38s %10.2f %10.2f %8.2f %8s  %s\n", w, o, p, r, target, (met ? "met" : "NOT met") }'
  }
  row "key to label repaint, median (ms)" label_ms middle 1.1 ""
  row "key to label repaint, 99th pct (ms)" label_ms "quantile 0.99" "" 16.7
  row "key to label repaint, maximum (ms)" label_ms "quantile 1" "" ""
  row "key to first label change, median (ms)" label_changed_ms middle "" ""
  row "key to first damage, median (ms)" first_ms middle "" ""
  local name
  for name in "${names[@]}"; do
    printf '%s: %s keys timed, %s of them with the label drawn in more than one image, %s reports on the label before it changed; exit statuses: %s\n' \
      "$name" "$(key_field "$name" label_ms | grep -vc none)" "$(key_field "$name" label_reports | awk '$1 > 1 { n++ } END { print n + 0 }')" \
      "$(key_field "$name" early | awk '{ n += $1 } END { print n + 0 }')" \
      "$(sort "$work/$name.statuses" | uniq -c | awk '{ printf "%s%s x%s", (NR > 1 ? ", " : ""), $2, $1 }')"
  done
}
