#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the project's own C++ sources without changing them:
#   clang-format --dry-run -Werror   against .clang-format
#   clang-tidy                       against .clang-tidy, every finding an error
# Usage: scripts/lint.sh [build-dir]   (default build/default; it must hold
# compile_commands.json, so configure and build it first: generated headers
# such as Qt's moc output are part of what clang-tidy reads)
# To apply the format instead of checking it:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/default}
build=$(cd "$build" && pwd)
database="$build/compile_commands.json"
if [ ! -f "$database" ]; then
  echo "lint.sh: $database is missing; configure and build first (cmake --preset default)" >&2
  exit 2
fi

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ ${#sources[@]} -eq 0 ]; then
  echo "lint.sh: no C++ sources found" >&2
  exit 2
fi

status=0
echo "clang-format: ${#sources[@]} files"
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "lint.sh: clang-format found differences (see above)" >&2
  status=1
fi

# Only translation units that this build compiles can be analysed; headers
# are analysed through them, limited to the project's own directories.
units=()
for f in "${sources[@]}"; do
  case "$f" in *.cpp) grep -qF "\"file\": \"$root/$f\"" "$database" && units+=("$f") ;; esac
done
echo "clang-tidy: ${#units[@]} translation units"
filter="^$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')/(forexsrs|app|bench|fuzz|resources|tests)/"
if ! printf '%s\0' "${units[@]}" |
    xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet --header-filter="$filter"; then
  echo "lint.sh: clang-tidy reported findings (see above)" >&2
  status=1
fi
exit $status
